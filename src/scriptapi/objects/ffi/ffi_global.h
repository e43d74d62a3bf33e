#pragma once

#include <zodar/script_call.h>

// The global "FFI", the way into native code. It has no state: its object is the IDE root.
class KFfi
{
public:
    static void GetProperties(void* object, const JSContextEnv& context, JSApiGetter& getter,
                              JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members);

private:
    static HRESULT GetInMainThread(bool, const JSContextEnv&, int memberId, void*, KJSVariant& result,
                                   JSApiObject*, KJSVariant&);
    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                       JSApiArguments& arguments, KJSVariant& result, JSApiObject* resultType,
                                       KJSVariant& error);
};
