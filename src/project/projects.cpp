/*
 * Creates, finds and announces the projects of one collection. AddProject() and OpenProject() both
 * end in addProject(), which builds the project, loads stored content if there is any, adds it to
 * the collection and then tells the editor. The lookups search that same collection by script id
 * or by host document.
 */
#include "project/projects.h"

#include "project/closed_objects.h"

IKJSProject* KZybProjects::FindProject(int scriptId)
{
    return FindItem([scriptId](IKJSProject* project) { return project->GetScriptId() == scriptId; });
}

IKJSProject* KZybProjects::GetItemById(IKHostDocument* document)
{
    return FindItem([document](IKJSProject* project) { return project->GetHost() == document; });
}

IKJSProject* KZybProjects::AddProject(IKHostDocument* document, DocumentEvent kind)
{
    return addProject(document, kind, nullptr, nullptr);
}

void KZybProjects::OnItemActivated(IKCoreObject* item)
{
    if (IV8Project* const engineProject = static_cast<KZybProject*>(item)->GetEngineProject())
        engineProject->Activate();
}

IKJSProject* KZybProjects::OpenProject(IKHostDocument* document, DocumentEvent kind, IStream& stored,
                                       DocumentDamages* damage)
{
    return addProject(document, kind, &stored, damage);
}

IKJSProject* KZybProjects::addProject(IKHostDocument* document, DocumentEvent kind, IStream* stored,
                                      DocumentDamages* damage)
{
    if (!document || IsClosing())
        return nullptr;

    const ComPtr project = nubo::KComObject<KOpenProject>::Create(Internals(*ParentAs<IKJSIDE>(*this)));
    project->Init(*document, kind);
    const DocumentDamages loss = stored ? project->LoadFromStream(*stored) : DocumentDamages();
    // A project that is already closing after Init() or the load is dropped before anything is
    // added or announced, and `*damage` stays unwritten.
    if (project->IsClosing())
        return nullptr;

    AddItem(project.get());
    AnnounceProject(*project->GetIDE(), *project);
    // Only a document opened bare and without a stream may stay empty. A stored project that
    // loaded nothing still gets a code module here.
    if ((stored || kind != DocumentEvent::OpenedBare) && !project->HasContent())
        project->GetModules()->AddModule(ModuleType::Code, true);
    // Told once the project is whole, so that whoever hears it sees what a save would write.
    if (loss && !project->IsClosing())
        Notify<NotifyId::DocumentDamaged>(*project->GetIDE(), project.get(), loss);
    if (damage)
        *damage = loss;
    // The notifications above run other code, which may have closed the project meanwhile, so the
    // state is read again.
    return project->IsClosing() ? nullptr : project.get();
}

void AnnounceProject(IKJSIDE& ide, IKJSProject& project)
{
    IKJSModuleBase* const module = project.GetActiveModule();
    // An id of -1 tells the listeners that no module is active.
    Notify<NotifyId::ProjectOpened>(ide, &project, module ? module->GetId() : -1);
}
