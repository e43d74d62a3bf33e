/*
 * Creates forms, controls and their script sides and hands them out through raw pointers, each of
 * which the caller then owns.
 */
#include "control_api.h"
#include "form.h"

namespace {

class KFormObject final : public IKZybFormObject
{
public:
    explicit KFormObject(ComPtr<KForm> form) : m_form(std::move(form)) {}

    // Each call makes a new script side on the stored form itself, so edits made through it are
    // not lost with the loaded copy.
    ComPtr<IKZybControl> EditForm() override { return nubo::KComObject<KControlApi>::Create(m_form); }

private:
    ComPtr<KForm> m_form;
};

} // namespace

HRESULT CreateFormData(IKJSModuleDialog*, IKZybControlObject** formData, IKZybFormObject** formObject)
{
    if (!formData || !formObject)
        return E_POINTER;
    // Both results share this form. KFormObject takes a reference of its own and detach() passes
    // on this one, so either may be released first.
    ComPtr form = nubo::KComObject<KForm>::Create(KForm::Role::Stored, QString());
    *formObject = std::make_unique<KFormObject>(form).release();
    *formData = form.detach();
    return S_OK;
}

HRESULT CreateDocumentControl(ControlKind kind, const char16_t* name, IKZybControlObject** control)
{
    if (!control || !FindControlKind(kind))
        return E_INVALIDARG;
    *control = nubo::KComObject<KControl>::Create(kind, QStringView(name).toString()).detach();
    return S_OK;
}

HRESULT CreateCtrlApi(ControlKind kind, IKZybControl** api)
{
    if (!api || !FindControlKind(kind))
        return E_INVALIDARG;
    *api =
        nubo::KComObject<KControlApi>::Create(nubo::KComObject<KControl>::Create(kind, QString())).detach();
    return S_OK;
}

HRESULT PropertyId2UIString(int id, BSTR* name)
{
    // Any number may come in; the look-up rejects those that are no member.
    const ControlMemberInfo* const member = FindControlMember(static_cast<ControlMember>(id));
    if (!name || !member)
        return E_INVALIDARG;
    *name = SysAllocString(member->name);
    return *name ? S_OK : E_OUTOFMEMORY;
}
