#pragma once

// The script types of the globals `Debug` and `Console`. The object of their callbacks is the IDE root, on
// which they announce NotifyId::OutputText and NotifyId::OutputCleared. They never fail.

#include <zodar/script_call.h>

struct ZODAR_API KZybDebug
{
    static void GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                              JSApiMethod& method, IJSPropertyList* members);
    static HRESULT GetInMainThread(bool, const JSContextEnv&, int, void*, KJSVariant&, JSApiObject*,
                                   KJSVariant&);
    static HRESULT SetInMainThread(const JSContextEnv&, int, void*, KJSVariant&, KJSVariant&);
    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                       JSApiArguments& arguments, KJSVariant&, JSApiObject*, KJSVariant&);
};

struct ZODAR_API KZybConsole
{
    static void GetProperties(void*, const JSContextEnv&, JSApiGetter& getter, JSApiSetter& setter,
                              JSApiMethod& method, IJSPropertyList* members);
    static HRESULT GetInMainThread(bool, const JSContextEnv&, int, void*, KJSVariant&, JSApiObject*,
                                   KJSVariant&);
    static HRESULT SetInMainThread(const JSContextEnv&, int, void*, KJSVariant&, KJSVariant&);
    static HRESULT ExecuteInMainThread(bool, const JSContextEnv&, int memberId, void* object,
                                       JSApiArguments& arguments, KJSVariant&, JSApiObject*, KJSVariant&);
};
