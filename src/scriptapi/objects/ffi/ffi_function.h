#pragma once

#include "scriptapi/objects/ffi/ffi_signature.h"
#include "scriptapi/objects/method_call.h"

struct KFfiCallInfo
{
    KFfiSignature signature;
    void* address = nullptr;
};

// "FfiFunction": a native function with its call interface, which is prepared once.
class KFfiFunction : public IUnknown
{
public:
    static void GetProperties(void* object, const JSContextEnv& context, JSApiGetter& getter,
                              JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members);

    HRESULT QueryInterface(const IID& iid, void** object) override;

    HRESULT Init(void* address, const KFfiDeclaration& declaration);
    // False, with no native code run, unless the arguments from `first` on fit in number and in kind.
    bool Call(KJSVariant& result, int first, const JSApiArguments& arguments);

private:
    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                       JSApiArguments& arguments, KJSVariant& result, JSApiObject* resultType,
                                       KJSVariant& error);

    KFfiCallInfo m_callInfo;
};

// Makes a new function object the call's result.
HRESULT ReturnFunction(const KMethodCall& call, void* address, const KFfiDeclaration& declaration);
