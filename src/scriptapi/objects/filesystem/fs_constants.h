#pragma once

#include <zodar/script_call.h>

// FileSystem.constants. The type has no objects.
class KJSFSConstants
{
public:
    static void GetProperties(void* object, const JSContextEnv& context, JSApiGetter& getter,
                              JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members);

private:
    static HRESULT GetInMainThread(bool, const JSContextEnv&, int memberId, void*, KJSVariant& result,
                                   JSApiObject*, KJSVariant&);
};
