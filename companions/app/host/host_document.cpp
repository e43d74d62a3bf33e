#include "host/host_document.h"

KHostDocument::KHostDocument(QString name, QByteArray storedProject)
    : m_name(std::move(name)), m_storedProject(std::move(storedProject))
{}

HRESULT KHostDocument::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IKHostDocument, IKCoreObject, IKScriptableDocument>(this, iid, object);
}

ComPtr<IStream> KHostDocument::GetMacroStream()
{
    return m_storedProject.isNull() ? nullptr : CreateMemoryStream(m_storedProject);
}
