#include "scriptapi/objects/ffi/ffi_function.h"

#include "scriptapi/core/no_properties.h"
#include "scriptapi/objects/ffi/ffi_pointer.h"
#include "scriptapi/objects/ffi/ffi_value.h"

#include <suite/com_object.h>
#include <zodar/api_service.h>
#include <zodar/member_table.h>

#include <QVarLengthArray>

namespace {

enum class Member { Call, ToPointer };

const MemberRow kMembers[] = {
    {u"Call",
     MemberKind::Method,
     Member::Call,
     VT_VARIANT,
     {{VT_VARIANT, u"FakeArgument", ParamOption::ParamArray}}},
    {u"ToPointer", MemberKind::Method, Member::ToPointer, {{VT_UNKNOWN, ScriptType::FfiPointer}}},
};

// A call with no more arguments than these allocates nothing.
constexpr int kUsualArgumentCount = 8;

} // namespace

void KFfiFunction::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                                 JSApiMethod& method, IJSPropertyList* members)
{
    getter = GetNothing;
    setter = SetNothing;
    method = ExecuteInMainThread;
    DeclareMembers(members, kMembers);
}

HRESULT KFfiFunction::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IUnknown>(this, iid, object);
}

HRESULT KFfiFunction::Init(void* address, const KFfiDeclaration& declaration)
{
    m_callInfo.address = address;
    return m_callInfo.signature.prepare(declaration);
}

bool KFfiFunction::Call(KJSVariant& result, int first, const JSApiArguments& arguments)
{
    KFfiSignature& signature = m_callInfo.signature;
    const int count = arguments.count - first;
    if (count != std::ssize(signature.argumentTypes()) || IsNullAddress(m_callInfo.address))
        return false;

    QVarLengthArray<KFfiArgSlot, kUsualArgumentCount> storage(count);
    QVarLengthArray<void*, kUsualArgumentCount> values(count);
    for (int index = 0; index < count; ++index) {
        const FfiTypeCode code = signature.argumentTypes()[index].code;
        values[index] = ConvertFfiArgument(storage[index], arguments[first + index], code);
        if (!values[index])
            return false;
    }

    // A callback may close the project; the engine keeps this object until the call has returned.
    std::uint64_t returned = 0;
    ffi_call(signature.callInterface(), FFI_FN(m_callInfo.address), &returned, values.data());
    ConvertFfiResult(&returned, result, signature.returnType().code);
    return true;
}

HRESULT KFfiFunction::ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                          JSApiArguments& arguments, KJSVariant& result,
                                          JSApiObject* resultType, KJSVariant& error)
{
    KFfiFunction& function = ObjectAs<KFfiFunction>(object);
    switch (Member(memberId)) {
    case Member::Call:
        return function.Call(result, 0, arguments) ? S_OK : E_FAIL;
    case Member::ToPointer:
        return ReturnPointer({arguments, result, resultType, error}, function.m_callInfo.address);
    }
    return S_OK;
}

HRESULT ReturnFunction(const KMethodCall& call, void* address, const KFfiDeclaration& declaration)
{
    const ComPtr<KFfiFunction> function = nubo::KComObjectNoLock<KFfiFunction>::Create();
    if (const HRESULT status = function->Init(address, declaration); FAILED(status))
        return status;
    return call.returnObject(function.get(), {KFfiFunction::GetProperties, ScriptType::FfiFunction});
}
