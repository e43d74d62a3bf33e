/*
 * Builds up one member's signature from calls that add parameters, types and return values; the
 * short forms pass kNoTypeId to the Ex forms.
 */
#include <zodar/script_members.h>

HRESULT KJSPropertyInfo::AddParam(VARTYPE type, const char16_t* name, ParamOption option)
{
    return AddParamEx(type, kNoTypeId, name, option);
}

HRESULT KJSPropertyInfo::SetType(VARTYPE type)
{
    return SetTypeEx(type, kNoTypeId);
}

HRESULT KJSPropertyInfo::AddParamEx(VARTYPE type, int typeId, const char16_t* name, ParamOption option)
{
    m_signature.params.push_back({type, {}, option, typeId});
    m_signature.params.back().name = name;
    return S_OK;
}

HRESULT KJSPropertyInfo::SetTypeId(VARTYPE type, int)
{
    return SetTypeEx(type, m_signature.typeId);
}

HRESULT KJSPropertyInfo::SetTypeEx(VARTYPE type, int typeId)
{
    m_signature.type = type;
    m_signature.typeId = typeId;
    return S_OK;
}

HRESULT KJSPropertyInfo::Clear()
{
    m_signature = {};
    return S_OK;
}

HRESULT KJSPropertyInfo::AddReturnType(VARTYPE type, const char16_t* name)
{
    return AddReturnTypeEx(type, kNoTypeId, name);
}

// Appends a return value and sets the signature's own type to VT_VARIANT without a type id, so
// after two calls `returns` has two entries. A later SetTypeEx changes that type but leaves the
// entries.
HRESULT KJSPropertyInfo::AddReturnTypeEx(VARTYPE type, int typeId, const char16_t* name)
{
    m_signature.returns.push_back({name, type, typeId});
    return SetType(VT_VARIANT);
}
