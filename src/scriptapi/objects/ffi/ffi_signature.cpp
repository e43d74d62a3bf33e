#include "scriptapi/objects/ffi/ffi_signature.h"

#include <zodar/api_service.h>

namespace {

struct TypeRow
{
    QStringView name;
    ffi_type* layout;
};

// In the order of FfiTypeCode.
constexpr TypeRow kTypes[] = {
    {u"void", &ffi_type_void},       {u"bool", &ffi_type_uint8},     {u"int8", &ffi_type_sint8},
    {u"int16", &ffi_type_sint16},    {u"int32", &ffi_type_sint32},   {u"int64", &ffi_type_sint64},
    {u"uint8", &ffi_type_uint8},     {u"uint16", &ffi_type_uint16},  {u"uint32", &ffi_type_uint32},
    {u"uint64", &ffi_type_uint64},   {u"float", &ffi_type_float},    {u"double", &ffi_type_double},
    {u"pointer", &ffi_type_pointer}, {u"string", &ffi_type_pointer}, {u"u16string", &ffi_type_pointer},
};

constexpr QStringView kAbiNames[] = {u"stdcall", u"thiscall", u"fastcall", u"cdecl", u"pascal", u"sysv"};

} // namespace

std::optional<FfiTypeCode> ParseFfiType(QStringView name)
{
    const TypeRow* const row = std::ranges::find(kTypes, name, &TypeRow::name);
    return row == std::end(kTypes) ? std::nullopt : std::optional(FfiTypeCode(row - kTypes));
}

KFfiType FfiTypeOf(FfiTypeCode code)
{
    return {code, kTypes[static_cast<int>(code)].layout};
}

std::optional<ffi_abi> ParseFfiAbi(QStringView name)
{
    const bool known = name.isEmpty() || std::ranges::find(kAbiNames, name) != std::end(kAbiNames);
    return known ? std::optional(FFI_DEFAULT_ABI) : std::nullopt;
}

std::optional<KFfiDeclaration> KFfiDeclaration::from(const JSApiArguments& arguments, int first)
{
    const KJSVariant& list = arguments[first + 2];
    if (list.vt != VT_EMPTY && list.vt != (VT_ARRAY | VT_VARIANT))
        return std::nullopt;
    return KFfiDeclaration{arguments[first].ToStringView(), arguments[first + 1].ToStringView(),
                           list.vt == VT_EMPTY ? nullptr : list.parray};
}

HRESULT KFfiSignature::prepare(const KFfiDeclaration& declaration)
{
    if (SafeArrayGetDim(declaration.argumentTypes) > 1)
        return ScriptError::UnknownPrimaryType;
    for (const VARIANT& name : SafeArrayElements<VARIANT>(declaration.argumentTypes)) {
        const auto code = name.vt == VT_BSTR ? ParseFfiType(BstrView(name.bstrVal)) : std::nullopt;
        if (!code)
            return ScriptError::UnknownPrimaryType;
        m_argumentLayouts.push_back(m_argumentTypes.emplace_back(FfiTypeOf(*code)).layout);
    }

    const std::optional<FfiTypeCode> returnCode = ParseFfiType(declaration.returnType);
    if (!returnCode)
        return ScriptError::UnknownPrimaryType;
    m_returnType = FfiTypeOf(*returnCode);

    const std::optional<ffi_abi> abi = ParseFfiAbi(declaration.abi);
    if (!abi)
        return ScriptError::UnsupportedAbi;
    return FfiStatusToResult(ffi_prep_cif(&m_callInterface, *abi,
                                          static_cast<unsigned>(m_argumentLayouts.size()),
                                          m_returnType.layout, m_argumentLayouts.data()));
}

HRESULT FfiStatusToResult(ffi_status status)
{
    if (status == FFI_OK)
        return S_OK;
    return status == FFI_BAD_ABI ? ScriptError::UnsupportedAbi : ScriptError::UnknownPrimaryType;
}
