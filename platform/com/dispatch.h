#pragma once

#include <com/variant.h>

using DISPID = std::int32_t;

// The arguments of IDispatch::Invoke: the named ones first, then the others from last to first.
struct DISPPARAMS
{
    VARIANT* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    std::uint32_t cArgs = 0;
    std::uint32_t cNamedArgs = 0;
};

// An object whose members are called by number.
struct IDispatch : IUnknown
{
    static constexpr IID kIid{"00020400-0000-0000-C000-000000000046"};

    // `result` may be null.
    virtual HRESULT Invoke(DISPID member, DISPPARAMS* arguments, VARIANT* result) = 0;
};
