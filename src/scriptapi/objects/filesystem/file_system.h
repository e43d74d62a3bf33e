#pragma once

#include <zodar/script_call.h>

// The global "FileSystem". The type has no objects. Its methods block, and most report a failure by their
// result: false, or none.
class KJSFileSystem
{
public:
    static void GetProperties(void* object, const JSContextEnv& context, JSApiGetter& getter,
                              JSApiSetter& setter, JSApiMethod& method, IJSPropertyList* members);

private:
    static HRESULT GetInMainThread(bool, const JSContextEnv&, int memberId, void*, KJSVariant& result,
                                   JSApiObject* resultType, KJSVariant&);
    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void*,
                                       JSApiArguments& arguments, KJSVariant& result, JSApiObject* resultType,
                                       KJSVariant& error);
};
