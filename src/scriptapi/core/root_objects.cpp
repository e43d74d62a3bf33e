#include "scriptapi/core/root_objects.h"

#include "script/property_list.h"

#include <suite/com_object.h>

namespace {

KZybStaticJsObj* wrapperAt(void* object)
{
    return static_cast<KZybStaticJsObj*>(static_cast<IUnknown*>(object));
}

} // namespace

HRESULT KZybApi_RootMgr::RegisterRoot(const QString& name, JSApiGetProperties getProperties, void* object)
{
    if (!getProperties)
        return E_FAIL;
    m_roots.insert_or_assign(TypeIdFor(getProperties), Root{getProperties, object, name.toStdU16String()});
    return S_OK;
}

int KZybApi_RootMgr::TypeIdFor(JSApiGetProperties getProperties)
{
    if (!getProperties)
        return m_nextTypeId++;
    const auto [entry, isNew] = m_typeIds.try_emplace(getProperties, m_nextTypeId);
    if (isNew)
        ++m_nextTypeId;
    return entry->second;
}

bool KZybApi_RootMgr::GetTypeInfo(int typeId, JSTypeInfo* info) const
{
    const auto found = m_roots.find(typeId);
    if (found == m_roots.end())
        return false;
    *info = {found->second.getProperties, found->second.name.c_str()};
    return true;
}

HRESULT KZybApi_RootMgr::GetRootObject(int typeId, JSApiObject* type, KJSVariant& result)
{
    const auto found = m_roots.find(typeId);
    if (found == m_roots.end())
        return E_FAIL;
    const ComPtr<KZybStaticJsObj> wrapper = nubo::KComObject<KZybStaticJsObj>::Create();
    wrapper->Init(found->second.getProperties, *this);
    wrapper->StoreInto(result, found->second.object, type);
    return S_OK;
}

void KZybApi_RootMgr::Declare(IJSPropertyList& list) const
{
    for (const auto& [typeId, root] : m_roots) {
        if (IJSPropertyInfo* const info =
                list.AddProperty(root.name.c_str(), MemberKind::ReadOnly, typeId, 0))
            info->SetTypeEx(VT_UNKNOWN, typeId);
    }
}

HRESULT KZybStaticJsObj::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IJSAddonObjWraper>(this, iid, object);
}

void KZybStaticJsObj::Init(JSApiGetProperties getProperties, KZybApi_RootMgr& manager)
{
    m_getProperties = getProperties;
    ZybPropertyList discarded;
    if (SUCCEEDED(GetProperties({}, &discarded)))
        m_typeId = manager.TypeIdFor(getProperties);
}

void KZybStaticJsObj::StoreInto(KJSVariant& result, void* object, JSApiObject* type)
{
    m_object = object;
    result.SetObject(this);
    if (type)
        *type = {ForwardGetProperties, m_typeId};
}

HRESULT KZybStaticJsObj::Get(const JSContextEnv& context, int memberId, JSApiObject* type, KJSVariant& result,
                             KJSVariant& error)
{
    return m_getter ? m_getter(false, context, memberId, m_object, result, type, error) : E_FAIL;
}

HRESULT KZybStaticJsObj::Set(const JSContextEnv& context, int memberId, KJSVariant& value, KJSVariant& error)
{
    return m_setter ? m_setter(context, memberId, m_object, value, error) : E_FAIL;
}

HRESULT KZybStaticJsObj::Execute(const JSContextEnv& context, int memberId, JSApiArguments& arguments,
                                 KJSVariant& result, JSApiObject* type, KJSVariant& error)
{
    return m_method ? m_method(false, context, memberId, m_object, arguments, result, type, error) : E_FAIL;
}

HRESULT KZybStaticJsObj::GetProperties(const JSContextEnv& context, IJSPropertyList* members)
{
    if (!m_getProperties)
        return E_FAIL;
    m_getProperties(m_object, context, m_getter, m_setter, m_method, members);
    return S_OK;
}

void KZybStaticJsObj::ForwardGetProperties(void* wrapper, const JSContextEnv& context, JSApiGetter& getter,
                                           JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members)
{
    getter = ForwardGet;
    setter = ForwardSet;
    method = ForwardExecute;
    if (wrapper)
        wrapperAt(wrapper)->GetProperties(context, members);
}

HRESULT KZybStaticJsObj::ForwardGet(bool, const JSContextEnv& context, int memberId, void* wrapper,
                                    KJSVariant& result, JSApiObject* type, KJSVariant& error)
{
    return wrapperAt(wrapper)->Get(context, memberId, type, result, error);
}

HRESULT KZybStaticJsObj::ForwardSet(const JSContextEnv& context, int memberId, void* wrapper,
                                    KJSVariant& value, KJSVariant& error)
{
    return wrapperAt(wrapper)->Set(context, memberId, value, error);
}

HRESULT KZybStaticJsObj::ForwardExecute(bool, const JSContextEnv& context, int memberId, void* wrapper,
                                        JSApiArguments& arguments, KJSVariant& result, JSApiObject* type,
                                        KJSVariant& error)
{
    return wrapperAt(wrapper)->Execute(context, memberId, arguments, result, type, error);
}
