#pragma once

#include <com/variant.h>

#include <memory>
#include <span>
#include <vector>

struct SAFEARRAYBOUND
{
    std::uint32_t cElements = 0;
    std::int32_t lLbound = 0;
};

// An array of one base type with one or more dimensions. It owns its elements. In `pvData` the index of
// the first dimension varies fastest.
struct SAFEARRAY
{
    VARTYPE vt = VT_EMPTY;
    std::vector<SAFEARRAYBOUND> rgsabound; // the first dimension first
    std::size_t count = 0;                 // over all dimensions
    void* pvData = nullptr;
};

// The elements start as zero, null or VT_EMPTY. Null for a type that no array holds, for bounds that pass
// 32 bits, and when memory is short.
ZODAR_API SAFEARRAY* SafeArrayCreate(VARTYPE type, std::uint32_t dimensions, const SAFEARRAYBOUND* bounds);
ZODAR_API SAFEARRAY* SafeArrayCreateVector(VARTYPE type, std::int32_t lowerBound, std::uint32_t count);
ZODAR_API HRESULT SafeArrayDestroy(SAFEARRAY* array);
// A deep copy; null for null.
ZODAR_API HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy);

// Dimensions count from 1. A null array has none.
ZODAR_API std::uint32_t SafeArrayGetDim(const SAFEARRAY* array);
ZODAR_API HRESULT SafeArrayGetLBound(const SAFEARRAY* array, std::uint32_t dimension, std::int32_t* bound);
ZODAR_API HRESULT SafeArrayGetUBound(const SAFEARRAY* array, std::uint32_t dimension, std::int32_t* bound);

// Elements travel as VARIANTs whatever the array's type, so that no caller can mistake their size.
// `indices` has one index per dimension. Get gives a copy; Put converts to the array's type.
ZODAR_API HRESULT SafeArrayGetElement(const SAFEARRAY* array, const std::int32_t* indices, VARIANT* element);
ZODAR_API HRESULT SafeArrayPutElement(SAFEARRAY* array, const std::int32_t* indices, const VARIANT* element);

// The elements in place. T must be the C++ type of the array's `vt`.
template <class T>
std::span<T> SafeArrayElements(const SAFEARRAY* array)
{
    return array ? std::span<T>(static_cast<T*>(array->pvData), array->count) : std::span<T>();
}

struct SafeArrayDeleter
{
    void operator()(SAFEARRAY* array) const { SafeArrayDestroy(array); }
};
using UniqueSafeArray = std::unique_ptr<SAFEARRAY, SafeArrayDeleter>;
