#include "scriptapi/objects/ffi/ffi_pointer.h"

#include "scriptapi/core/no_properties.h"
#include "scriptapi/objects/ffi/ffi_value.h"

#include <suite/com_object.h>
#include <zodar/api_service.h>
#include <zodar/member_table.h>

namespace {

enum class Member { Read, Write, DerefString, DerefU16String, ToBigInt, AddOffset };

constexpr ParamRow kType{VT_BSTR, u"Type"};
constexpr ParamRow kOffset{VT_I4, u"Offset"};

const MemberRow kMembers[] = {
    {u"Read", MemberKind::Method, Member::Read, VT_VARIANT, {kType, kOffset}},
    {u"Write", MemberKind::Method, Member::Write, VT_EMPTY, {kType, kOffset, {VT_VARIANT, u"Value"}}},
    {u"DerefString", MemberKind::Method, Member::DerefString, VT_BSTR},
    {u"DerefU16String", MemberKind::Method, Member::DerefU16String, VT_BSTR},
    {u"ToBigInt", MemberKind::Method, Member::ToBigInt, VT_UI8},
    {u"AddOffset", MemberKind::Method, Member::AddOffset, {{VT_UNKNOWN, ScriptType::FfiPointer}}, {kOffset}},
};

HRESULT readOrWrite(const KMethodCall& call, Member member, void* base)
{
    const std::optional<FfiTypeCode> code = ParseFfiType(call.text(0));
    if (!code)
        return ScriptError::UnknownPrimaryType;
    void* const address = OffsetAddress(base, call.arguments[1].ToInt64());
    if (IsNullAddress(base) || IsNullAddress(address))
        return E_POINTER;

    if (member == Member::Write)
        return WriteFfiValue(address, *code, call.arguments[2]) ? S_OK : E_FAIL;
    ConvertFfiResult(address, call.result, *code);
    return S_OK;
}

// Null itself is the empty text.
HRESULT readText(const KMethodCall& call, void* address, FfiTypeCode code)
{
    if (address && IsNullAddress(address))
        return E_POINTER;
    ConvertFfiResult(&address, call.result, code);
    return S_OK;
}

} // namespace

ComPtr<KFfiPointer> KFfiPointer::Create(void* address)
{
    return nubo::KComObjectNoLock<KFfiPointer>::Create(address);
}

void KFfiPointer::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                                JSApiMethod& method, IJSPropertyList* members)
{
    getter = GetNothing;
    setter = SetNothing;
    method = ExecuteInMainThread;
    DeclareMembers(members, kMembers);
}

HRESULT KFfiPointer::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IJSPointer>(this, iid, object);
}

HRESULT KFfiPointer::ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                         JSApiArguments& arguments, KJSVariant& result,
                                         JSApiObject* resultType, KJSVariant& error)
{
    const KMethodCall call{arguments, result, resultType, error};
    void* const address = ObjectAs<KFfiPointer>(object).m_address;
    switch (const Member member{memberId}) {
    case Member::Read:
    case Member::Write:
        return readOrWrite(call, member, address);
    case Member::DerefString:
        return readText(call, address, FfiTypeCode::String);
    case Member::DerefU16String:
        return readText(call, address, FfiTypeCode::U16String);
    case Member::ToBigInt:
        result.SetUInt(reinterpret_cast<std::uintptr_t>(address), VT_UI8);
        break;
    case Member::AddOffset:
        return ReturnPointer(call, OffsetAddress(address, arguments[0].ToInt64()));
    }
    return S_OK;
}

HRESULT ReturnPointer(const KMethodCall& call, void* address)
{
    return call.returnObject(KFfiPointer::Create(address).get(),
                             {KFfiPointer::GetProperties, ScriptType::FfiPointer});
}

void* OffsetAddress(void* address, std::int64_t offset)
{
    return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) + offset);
}

bool IsNullAddress(const void* address)
{
    constexpr std::uintptr_t kSmallestPage = 4096;
    return reinterpret_cast<std::uintptr_t>(address) < kSmallestPage;
}
