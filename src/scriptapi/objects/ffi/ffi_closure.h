#pragma once

#include "scriptapi/objects/dispatch_holder.h"
#include "scriptapi/objects/ffi/ffi_signature.h"

#include <thread>

namespace zybffi {

// A native function that converts its arguments to script values and hands them to Invoke(). It returns zero
// when that fails, and to a caller on another thread than the one that made it.
class KFfiClosure
{
public:
    // Valid as long as this object.
    void* entry() const { return m_entry; }

protected:
    ~KFfiClosure() = default;

    // Once.
    HRESULT Prepare(const KFfiDeclaration& declaration);
    // May destroy this object as it returns.
    virtual HRESULT Invoke(std::span<VARIANT> arguments, VARIANT* result) = 0;

private:
    static void FfiClosureEntry(ffi_cif*, void* returned, void** arguments, void* closure) noexcept;
    void OnNativeCall(void* returned, void** arguments);

    const std::thread::id m_thread = std::this_thread::get_id();
    KFfiSignature m_signature;
    std::unique_ptr<void, decltype(&ffi_closure_free)> m_record{nullptr, ffi_closure_free};
    void* m_entry = nullptr;
};

} // namespace zybffi

// "FfiClosure": a native function that calls the "OnCall" of its script object.
class KFfiClosure : public zybffi::KFfiClosure, public KJSDispatchHolder
{
public:
    static void GetProperties(void* object, const JSContextEnv& context, JSApiGetter& getter,
                              JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members);

    HRESULT QueryInterface(const IID& iid, void** object) override;

    HRESULT Init(IKJSIDE* ide, const KFfiDeclaration& declaration);

protected:
    HRESULT Invoke(std::span<VARIANT> arguments, VARIANT* result) override;
    void OnScriptGone(bool projectClosed) override;

private:
    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                       JSApiArguments& arguments, KJSVariant& result, JSApiObject* resultType,
                                       KJSVariant& error);
};
