#pragma once

#include <zodar/script_call.h>

// The global `Platform`: what the library was built for.
struct KJSPlatform
{
    static void GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                              JSApiMethod& method, IJSPropertyList* members);
    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void*, JSApiArguments&,
                                       KJSVariant& result, JSApiObject*, KJSVariant&);
};
