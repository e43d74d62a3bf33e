/*
 * Wraps a KHostApplication for its whole life: the constructor starts it, and open() and close()
 * pass documents through it. The free functions work on the projects that it lends.
 */
#include "host/host.h"

#include <QUuid>

Host::Host(const ApplicationKind& kind) : m_application(nubo::KComObject<KHostApplication>::Create(kind))
{
    m_application->Start();
}

IKJSProject& Host::open(const QString& name, const QByteArray& storedProject, DocumentEvent event)
{
    // OpenDocument() answers a pointer into the IDE's list of projects, so this reference owns
    // nothing.
    IKJSProject& project =
        *m_application->OpenDocument(nubo::KComObject<KHostDocument>::Create(name, storedProject), event);
    // The empty module that an editor would start with.
    if (IKJSModuleBase* const module = project.GetActiveModule(); module && !project.HasContent())
        module->Delete();
    return project;
}

QByteArray SaveProject(IKJSProject& project)
{
    ComPtr<IStream> stream;
    // No stream comes back for a project without content, and a failed read ends as the same null
    // array.
    project.SaveToStream(stream.put());
    return stream ? ReadWholeStream(*stream).value_or(QByteArray()) : QByteArray();
}

bool NameModule(IKJSModuleBase& module, const QString& name)
{
    const auto hasName = [&] { return name == QStringView(module.GetName()); };
    // From "module1" to "MODULE1" the name passes through a random one, so that neither step is a
    // change of case alone.
    if (!hasName() && name.compare(QStringView(module.GetName()), Qt::CaseInsensitive) == 0)
        module.SetName(Utf16(QUuid::createUuid().toString(QUuid::Id128)));
    if (!hasName())
        module.SetName(Utf16(name));
    return hasName();
}
