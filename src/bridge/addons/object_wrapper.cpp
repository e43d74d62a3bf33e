#include "bridge/addons/object_wrapper.h"

#include <com/dispatch.h>
#include <suite/com_object.h>
#include <zodar/api_service.h>

namespace {

KJSAddonObjWraper* wrapperIn(const VARIANT& value)
{
    if (value.vt == VT_DISPATCH)
        return KJSAddonObjWraper::From(value.pdispVal);
    return value.vt == VT_UNKNOWN ? KJSAddonObjWraper::From(value.punkVal) : nullptr;
}

} // namespace

int KZybAddonIdMap::IdFor(std::intptr_t key, bool inProcess)
{
    static std::map<std::pair<std::intptr_t, bool>, int> ids;
    return ids.try_emplace({key, inProcess}, ScriptType::FirstAddon + ids.size()).first->second;
}

ComPtr<KJSAddonObjWraper> KJSAddonObjWraper::Create(std::unique_ptr<IZybJsObjWrapper> object,
                                                    std::unique_ptr<IZybJsObjTypeWrapper> type)
{
    return nubo::KComObject<KJSAddonObjWraper>::Create(std::move(object), std::move(type));
}

// The wrappers of root objects answer the same interface.
KJSAddonObjWraper* KJSAddonObjWraper::From(IUnknown* object)
{
    return dynamic_cast<KJSAddonObjWraper*>(Query<IJSAddonObjWraper>(object).get());
}

void KJSAddonObjWraper::GetTrampolines(void* object, const JSContextEnv&, JSApiGetter& getter,
                                       JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members)
{
    getter = [](bool, const JSContextEnv&, int memberId, void* self, KJSVariant& result, JSApiObject* type,
                KJSVariant& error) {
        return invoke(self, memberId, AddonAccess::Get, {}, result, type, error);
    };
    setter = [](const JSContextEnv&, int memberId, void* self, KJSVariant& value, KJSVariant& error) {
        KJSVariant ignored;
        return invoke(self, memberId, AddonAccess::Put, {1, &value}, ignored, nullptr, error);
    };
    method = [](bool, const JSContextEnv&, int memberId, void* self, JSApiArguments& arguments,
                KJSVariant& result, JSApiObject* type, KJSVariant& error) {
        return invoke(self, memberId, AddonAccess::Call, arguments, result, type, error);
    };

    const KJSAddonObjWraper* const wrapper = From(static_cast<IUnknown*>(object));
    if (wrapper && members)
        wrapper->m_type->Describe(*members);
}

HRESULT KJSAddonObjWraper::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IJSAddonObjWraper>(this, iid, object);
}

JSApiObject KJSAddonObjWraper::GetType() const
{
    return {GetTrampolines, KZybAddonIdMap::IdFor(m_type->GetKey(), m_type->IsInProcess())};
}

HRESULT KJSAddonObjWraper::invoke(void* object, int memberId, AddonAccess access,
                                  const JSApiArguments& arguments, KJSVariant& result,
                                  JSApiObject* resultType, KJSVariant& error)
{
    const ComPtr self(From(static_cast<IUnknown*>(object)));
    if (!self)
        return ScriptError::NullCoreObject;

    // Copies, so that the caller's values keep the objects alive behind their handles.
    std::vector<KJSVariant> values(arguments.begin(), arguments.end());
    if (!std::ranges::all_of(values, [&](KJSVariant& value) { return self->replaceByHandle(value); }))
        return DISP_E_TYPEMISMATCH;

    HRESULT status = E_FAIL;
    if (!RunGuarded([&] { status = self->m_object->Invoke(memberId, access, values, result); }))
        error = u"An exception occurred during the Zyb OnJsCall.";
    else if (const KJSAddonObjWraper* const returned = wrapperIn(result); returned && resultType)
        *resultType = returned->GetType();
    return status;
}

// False for an object whose handle means nothing where this one lives.
bool KJSAddonObjWraper::replaceByHandle(KJSVariant& argument) const
{
    const ComPtr wrapper(wrapperIn(argument));
    if (!wrapper)
        return true;
    argument.SetInt(wrapper->m_object->GetHandle(), VT_BYREF);
    return wrapper->m_object->IsInProcess() == m_object->IsInProcess();
}
