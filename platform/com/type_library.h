#pragma once

// How automation objects describe themselves. The caller owns whatever an out-parameter delivers.

#include <com/com_ptr.h>
#include <com/dispatch.h>

#include <QStringList>

#include <vector>

struct ITypeLib;

using MEMBERID = DISPID;
// The type itself, in place of one of its members.
inline constexpr MEMBERID MEMBERID_NIL = -1;
// A type's handle on another type.
using HREFTYPE = std::uint32_t;

enum TYPEKIND : std::int32_t { TKIND_DISPATCH = 4, TKIND_COCLASS = 5 };

inline constexpr int IMPLTYPEFLAG_FDEFAULT = 1;
// The class does not offer the interface, but calls it: these are its events.
inline constexpr int IMPLTYPEFLAG_FSOURCE = 2;

struct TYPEATTR
{
    IID guid;
    TYPEKIND typekind = TKIND_DISPATCH;
    std::uint32_t cImplTypes = 0; // the interfaces of a class
};

struct ITypeInfo : IUnknown
{
    static constexpr IID kIid{"00020401-0000-0000-C000-000000000046"};

    virtual HRESULT GetTypeAttr(TYPEATTR* attributes) = 0;
    virtual HRESULT GetRefTypeOfImplType(std::uint32_t index, HREFTYPE* reference) = 0;
    virtual HRESULT GetImplTypeFlags(std::uint32_t index, int* flags) = 0;
    virtual HRESULT GetDocumentation(MEMBERID member, BSTR* name) = 0;
    virtual HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** info) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** library) = 0;
};

struct ITypeLib : IUnknown
{
    static constexpr IID kIid{"00020402-0000-0000-C000-000000000046"};

    virtual std::uint32_t GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(std::uint32_t index, ITypeInfo** info) = 0;
};

struct TypeDescription
{
    struct Implemented
    {
        HREFTYPE type; // its place in the library
        int flags;
    };

    QString name;
    IID guid;
    TYPEKIND kind = TKIND_DISPATCH;
    QStringList members = {}; // a member's id is its place here
    std::vector<Implemented> interfaces = {};
};

ZODAR_API ComPtr<ITypeLib> CreateTypeLibrary(std::vector<TypeDescription> types);
