#include "scriptapi/objects/ffi/ffi_closure.h"

#include "scriptapi/core/no_properties.h"
#include "scriptapi/objects/ffi/ffi_pointer.h"
#include "scriptapi/objects/ffi/ffi_value.h"

#include <zodar/api_service.h>

#include <QScopeGuard>

#include <cstring>

namespace {

enum class Member { ToPointer };

const MemberRow kMembers[] = {
    {u"ToPointer", MemberKind::Method, Member::ToPointer, {{VT_UNKNOWN, ScriptType::FfiPointer}}},
};

// libffi takes a narrow integer from the whole of an ffi_arg. The bytes above the value are zero so far.
void extendSign(void* returned, const ffi_type& layout)
{
    if (layout.type != FFI_TYPE_SINT8 && layout.type != FFI_TYPE_SINT16 && layout.type != FFI_TYPE_SINT32)
        return;
    const std::size_t unusedBits = (sizeof(ffi_arg) - layout.size) * CHAR_BIT;
    auto& word = *static_cast<ffi_sarg*>(returned);
    word = word << unusedBits >> unusedBits;
}

} // namespace

HRESULT zybffi::KFfiClosure::Prepare(const KFfiDeclaration& declaration)
{
    if (const HRESULT status = m_signature.prepare(declaration); FAILED(status))
        return status;
    m_record.reset(ffi_closure_alloc(sizeof(ffi_closure), &m_entry));
    if (!m_record)
        return E_FAIL;
    return FfiStatusToResult(ffi_prep_closure_loc(static_cast<ffi_closure*>(m_record.get()),
                                                  m_signature.callInterface(), FfiClosureEntry, this,
                                                  m_entry));
}

void zybffi::KFfiClosure::FfiClosureEntry(ffi_cif* callInterface, void* returned, void** arguments,
                                          void* closure) noexcept
{
    if (callInterface->rtype != &ffi_type_void)
        std::memset(returned, 0, std::max(callInterface->rtype->size, sizeof(ffi_arg)));

    auto* const self = static_cast<KFfiClosure*>(closure);
    try {
        if (self->m_thread == std::this_thread::get_id())
            self->OnNativeCall(returned, arguments);
    } catch (...) {
        // The native caller cannot be unwound, and has its zero.
    }
}

void zybffi::KFfiClosure::OnNativeCall(void* returned, void** arguments)
{
    std::vector<VARIANT> values(m_signature.argumentTypes().size());
    const auto clearValues = qScopeGuard([&values] {
        for (VARIANT& value : values)
            VariantClear(&value);
    });
    for (std::size_t index = 0; index < values.size(); ++index) {
        KJSVariant value;
        ConvertFfiResult(arguments[index], value, m_signature.argumentTypes()[index].code);
        value.MoveToVariant(&values[index]);
    }

    const KFfiType returnType = m_signature.returnType();
    ScopedVariant result;
    if (SUCCEEDED(Invoke(values, &result)) && WriteFfiValue(returned, returnType.code, result))
        extendSign(returned, *returnType.layout);
}

void KFfiClosure::GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                                JSApiMethod& method, IJSPropertyList* members)
{
    getter = GetNothing;
    setter = SetNothing;
    method = ExecuteInMainThread;
    DeclareMembers(members, kMembers);
}

HRESULT KFfiClosure::QueryInterface(const IID& iid, void** object)
{
    return AnswerQuery<IKJSDispatchHolder>(this, iid, object);
}

HRESULT KFfiClosure::Init(IKJSIDE* ide, const KFfiDeclaration& declaration)
{
    SetHost(ide);
    return Prepare(declaration);
}

HRESULT KFfiClosure::Invoke(std::span<VARIANT> arguments, VARIANT* result)
{
    return callScript(u"OnCall", arguments, result);
}

// Libraries stay loaded and may still know the entry, while no script is left to withdraw it. So it stays
// too, returning zero, up to the last exit handler.
void KFfiClosure::OnScriptGone(bool projectClosed)
{
    static auto* const retired = std::make_unique<std::vector<ComPtr<KFfiClosure>>>().release();
    if (projectClosed)
        retired->emplace_back(this);
}

HRESULT KFfiClosure::ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                         JSApiArguments& arguments, KJSVariant& result,
                                         JSApiObject* resultType, KJSVariant& error)
{
    if (Member(memberId) != Member::ToPointer)
        return S_OK;
    return ReturnPointer({arguments, result, resultType, error}, ObjectAs<KFfiClosure>(object).entry());
}
