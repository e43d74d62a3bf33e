#pragma once

#include <com/variant.h>

struct ITypeInfo;

using DISPID = std::int32_t;
// Names a locale; 0 is the neutral one.
using LCID = std::uint32_t;

inline constexpr std::uint16_t DISPATCH_METHOD = 1;

// The arguments of IDispatch::Invoke: the named ones first, then the others from last to first.
struct DISPPARAMS
{
    VARIANT* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    std::uint32_t cArgs = 0;
    std::uint32_t cNamedArgs = 0;
};

// What a member may add to a failure. The caller frees the text.
struct EXCEPINFO
{
    BSTR bstrDescription = nullptr;
    HRESULT scode = S_OK;
};

// An object whose members are called by number. One that does not describe itself implements only Invoke.
struct IDispatch : IUnknown
{
    static constexpr IID kIid{"00020400-0000-0000-C000-000000000046"};

    virtual HRESULT GetTypeInfoCount(std::uint32_t* /*count*/) { return E_NOTIMPL; }
    // The caller owns a reference to `*info`.
    virtual HRESULT GetTypeInfo(std::uint32_t /*index*/, LCID, ITypeInfo** /*info*/) { return E_NOTIMPL; }
    virtual HRESULT GetIDsOfNames(const IID&, const char16_t* const* /*names*/, std::uint32_t /*count*/, LCID,
                                  DISPID* /*members*/)
    {
        return E_NOTIMPL;
    }
    // The last three may be null.
    virtual HRESULT Invoke(DISPID member, const IID& reserved, LCID locale, std::uint16_t flags,
                           DISPPARAMS* arguments, VARIANT* result, EXCEPINFO* exception,
                           std::uint32_t* badArgument) = 0;
};
