#include "scriptapi/objects/controls/project_controls.h"

#include <zodar/host_document.h>

std::vector<ComPtr<IKJSModuleDialog>> DialogsOf(IKJSProject& project)
{
    std::vector<ComPtr<IKJSModuleDialog>> dialogs;
    IKJSModules* const modules = project.GetModules();
    for (int index = 0; IKJSModuleBase* const module = modules->GetItem(index); ++index) {
        if (module->GetType() == ModuleType::Dialog)
            dialogs.push_back(Query<IKJSModuleDialog>(module));
    }
    return dialogs;
}

std::vector<ComPtr<IKZybControlObject>> DocumentControlsOf(IKJSProject& project)
{
    std::vector<ComPtr<IKZybControlObject>> found;
    IKDocumentControls* const controls = project.GetHost() ? project.GetHost()->GetControls(true) : nullptr;
    for (int index = 0; controls && index < controls->GetCount(); ++index) {
        if (IKZybControlObject* const control = controls->GetItem(index))
            found.emplace_back(control);
    }
    return found;
}
