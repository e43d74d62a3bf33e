// The global names that a project's forms and its host document's controls have.

#include "scriptapi/core/api_registry.h"
#include "scriptapi/core/object_types.h"
#include "scriptapi/objects/controls/controls_library.h"
#include "scriptapi/objects/controls/project_controls.h"

#include <zodar/member_table.h>

namespace {

bool isNamed(IKZybControlObject* control, std::u16string_view name)
{
    return control && control->GetName() == QStringView(name.data(), std::ssize(name));
}

// Loading a form again would replace the object that scripts hold already.
ComPtr<IKZybControlsApi> scriptSideOf(IKJSModuleDialog& dialog)
{
    ComPtr api = dialog.GetControlsApiObject();
    if (!api)
        dialog.GetControlsApi(api.put());
    return api;
}

void declareObject(IJSPropertyList& list, const char16_t* name, int typeId)
{
    const MemberRow row{name, MemberKind::ReadOnly, 0, {{VT_UNKNOWN, typeId}}};
    DeclareMembers(&list, {&row, 1});
}

} // namespace

bool KZybApi_Mgr::FindProjectDialog(IKJSProject& project, std::u16string_view name, KJSVariant& result,
                                    int* typeId)
{
    for (const ComPtr<IKJSModuleDialog>& dialog : DialogsOf(project)) {
        if (const ComPtr api = isNamed(dialog->GetFormData(), name) ? scriptSideOf(*dialog) : nullptr) {
            result.SetObject(api.get());
            *typeId = ScriptType::Dialog;
            return true;
        }
    }

    IV8Project* const engineProject = Internals(project).GetEngineProject();
    if (FindProjectObject(engineProject, name, result, typeId))
        return true;
    for (const ComPtr<IKZybControlObject>& control : DocumentControlsOf(project)) {
        if (isNamed(control.get(), name))
            return CreateControlObject(engineProject, *control, result, typeId);
    }
    return false;
}

bool KZybApi_Mgr::CreateControlObject(IV8Project* project, IKZybControlObject& control, KJSVariant& result,
                                      int* typeId)
{
    const ComPtr api = project ? CreateAttachedApi(control) : nullptr;
    if (!api)
        return false;
    result.SetObject(api.get());
    *typeId = ControlTypeId(control.GetKind());
    SetProjectObject(project, Utf16(api->GetName()), result, *typeId);
    return true;
}

void KZybApi_Mgr::ListProjectDialogs(IKJSProject& project, IJSPropertyList& sink)
{
    const auto list = [&](IKZybControlObject& control) {
        sink.AddValue(Utf16(control.GetName()), MemberKind::ReadOnly, kNoMemberId, 0);
    };
    for (const ComPtr<IKJSModuleDialog>& dialog : DialogsOf(project)) {
        if (dialog->GetFormData() && !dialog->IsFormBusy())
            list(*dialog->GetFormData());
    }
    for (const ComPtr<IKZybControlObject>& control : DocumentControlsOf(project))
        list(*control);
}

void KZybApi_Mgr::DeclareProjectDialogs(IKJSProject& project, IJSPropertyList& list)
{
    for (const ComPtr<IKJSModuleDialog>& dialog : DialogsOf(project))
        declareObject(list, dialog->GetName(), ScriptType::Dialog);
    for (const ComPtr<IKZybControlObject>& control : DocumentControlsOf(project))
        declareObject(list, Utf16(control->GetName()), ControlTypeId(control->GetKind()));
}
