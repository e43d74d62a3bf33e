#pragma once

#include <com/bstr.h>
#include <com/unknown.h>

#include <cstddef>
#include <cstdint>

struct IDispatch;
struct SAFEARRAY;

// A base type in the low 12 bits, possibly with VT_ARRAY and VT_BYREF.
using VARTYPE = std::uint16_t;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_DATE = 7;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_ERROR = 10;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_VARIANT = 12;
inline constexpr VARTYPE VT_UNKNOWN = 13;
inline constexpr VARTYPE VT_I1 = 16;
inline constexpr VARTYPE VT_UI1 = 17;
inline constexpr VARTYPE VT_UI2 = 18;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_I8 = 20;
inline constexpr VARTYPE VT_UI8 = 21;
inline constexpr VARTYPE VT_INT = 22;
inline constexpr VARTYPE VT_UINT = 23;
inline constexpr VARTYPE VT_VOID = 24;
inline constexpr VARTYPE VT_HRESULT = 25;
inline constexpr VARTYPE VT_SAFEARRAY = 27;
inline constexpr VARTYPE VT_LPSTR = 30;  // borrowed UTF-8
inline constexpr VARTYPE VT_LPWSTR = 31; // borrowed UTF-16
inline constexpr VARTYPE VT_TYPEMASK = 0x0FFF;
inline constexpr VARTYPE VT_ARRAY = 0x2000;
inline constexpr VARTYPE VT_BYREF = 0x4000;    // alone: a raw pointer or handle
inline constexpr VARTYPE VT_RESERVED = 0x8000; // the value is somebody else's: copied as it is, never freed

using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Days since 30 December 1899; the fraction is the time of day, also before that date.
using DATE = double;

// A value of any type. It owns its text, array or object, but has no destructor: whoever holds one calls
// VariantClear, or holds a ScopedVariant.
struct VARIANT
{
    VARTYPE vt = VT_EMPTY;
    std::uint16_t reserved[3] = {};
    union {
        std::int64_t llVal = 0;
        std::int32_t lVal;
        std::int16_t iVal;
        std::int8_t cVal;
        std::uint64_t ullVal;
        std::uint32_t ulVal;
        std::uint16_t uiVal;
        std::uint8_t bVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        VARIANT* pvarVal;
        void* byref;
    };
};
static_assert(sizeof(VARIANT) == 16);

// The bytes that a value of a base type takes in an array or behind a reference; 0 for a type that cannot
// stand there.
ZODAR_API std::size_t VariantTypeSize(VARTYPE type);

// Whether a value of this type holds an array of its own in `parray`.
constexpr bool IsArrayType(VARTYPE type)
{
    return type == VT_SAFEARRAY || (type & (VT_ARRAY | VT_BYREF | VT_RESERVED)) == VT_ARRAY;
}

// Frees what the value owns and leaves it VT_EMPTY.
ZODAR_API HRESULT VariantClear(VARIANT* value);

// The copy owns its own text, array or reference. A failure leaves `target` as it was.
ZODAR_API HRESULT VariantCopy(VARIANT* target, const VARIANT* source);

// As VariantCopy, but copies what a reference refers to.
ZODAR_API HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source);

// Converts by the rules of automation, whatever the locale: references are followed, halves round to even,
// true is -1, a double prints with up to 15 digits and a date as "12/31/1999 23:59:59". Fails with
// DISP_E_OVERFLOW or DISP_E_TYPEMISMATCH and then leaves `target`, which may be `source`, as it was.
ZODAR_API HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, VARTYPE type);

struct ScopedVariant : VARIANT
{
    ScopedVariant() = default;
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
    ~ScopedVariant() { VariantClear(this); }
};
