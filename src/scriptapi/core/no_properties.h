#pragma once

// The getter and the setter of a type that has only methods.

#include <zodar/script_call.h>

inline HRESULT GetNothing(bool, const JSContextEnv&, int, void*, KJSVariant&, JSApiObject*, KJSVariant&)
{
    return S_OK;
}

inline HRESULT SetNothing(const JSContextEnv&, int, void*, KJSVariant&, KJSVariant&)
{
    return S_OK;
}
