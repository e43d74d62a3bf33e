/*
 * Stands in for a real document: it hands out its stored project as a stream and holds controls
 * made by a separate library.
 */
#include "host/host_document.h"

#include <suite/dirs.h>
#include <suite/library.h>

KHostDocument::KHostDocument(QString name, QByteArray storedProject)
    : m_name(std::move(name)), m_storedProject(std::move(storedProject))
{}

bool KHostDocument::AddControl(ControlKind kind, const QString& name)
{
    vrx::ksafe::KLibrary library(vrx::dirs::frameworkLibrary("zybcontrol"));
    auto* const create = library.entryPoint<decltype(CreateDocumentControl)>("CreateDocumentControl");
    ComPtr<IKZybControlObject> control;
    // A missing library or entry point and a failed creation all end here, before the list of
    // controls has changed.
    if (!create || FAILED(create(kind, Utf16(name), control.put())))
        return false;
    m_controls.push_back(std::move(control));
    return true;
}

HRESULT KHostDocument::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IKHostDocument, IKCoreObject, IKScriptableDocument>(this, iid, object);
}

ComPtr<IStream> KHostDocument::GetMacroStream()
{
    // Null and empty differ: an empty array that is not null still gives a stream.
    return m_storedProject.isNull() ? nullptr : CreateMemoryStream(m_storedProject);
}
