/*
 * Sizes, frees and copies automation values, with ownership read from the type tag. The copying
 * functions build a complete value aside, swap it into the target and then clear what the target
 * held before. That order leaves the target intact on failure and lets source and target be the
 * same value. Following a reference comes down to copying a temporary that only borrows what lies
 * behind the pointer.
 */
#include <com/variant.h>

#include <com/dispatch.h>
#include <com/safe_array.h>

#include <cstring>
#include <utility>

namespace {

// Compares the whole tag, so VT_DISPATCH combined with VT_BYREF or VT_RESERVED yields nullptr and
// its reference count stays untouched.
IUnknown* heldObject(const VARIANT& value)
{
    if (value.vt == VT_DISPATCH)
        return value.pdispVal;
    return value.vt == VT_UNKNOWN ? value.punkVal : nullptr;
}

} // namespace

std::size_t VariantTypeSize(VARTYPE type)
{
    switch (type) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_DATE:
        return 8;
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return sizeof(void*);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;

    // Emptied first: releasing an object may run code that looks at the value.
    const VARIANT old = std::exchange(*value, VARIANT());
    if (old.vt == VT_BSTR)
        SysFreeString(old.bstrVal);
    else if (IsArrayType(old.vt))
        SafeArrayDestroy(old.parray);
    else if (IUnknown* const object = heldObject(old))
        object->Release();
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source)
{
    if (!target || !source)
        return E_INVALIDARG;

    // This is already the full copy for numbers, references and VT_RESERVED values; the branches
    // below only replace or count what the copy must own.
    VARIANT copy = *source;
    if (copy.vt == VT_BSTR && copy.bstrVal) {
        copy.bstrVal = SysAllocStringLen(copy.bstrVal, SysStringLen(copy.bstrVal));
        if (!copy.bstrVal)
            return E_OUTOFMEMORY;
    } else if (IsArrayType(copy.vt)) {
        if (const HRESULT result = SafeArrayCopy(source->parray, &copy.parray); FAILED(result))
            return result;
    } else if (IUnknown* const object = heldObject(copy)) {
        object->AddRef();
    }
    std::swap(*target, copy);
    return VariantClear(&copy);
}

HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source)
{
    if (!source)
        return E_INVALIDARG;

    constexpr VARTYPE kVariantReference = VT_BYREF | VT_VARIANT;
    if (source->vt == kVariantReference) {
        source = source->pvarVal;
        // One level only, so that a value which refers to itself is no endless chain.
        if (!source || source->vt == kVariantReference)
            return E_INVALIDARG;
    }
    if (source->vt == VT_BYREF || (source->vt & (VT_BYREF | VT_RESERVED)) != VT_BYREF)
        return VariantCopy(target, source);

    // Borrows only: VARIANT has no destructor, and VariantCopy makes the copy that owns something.
    VARIANT referred;
    referred.vt = source->vt & ~VT_BYREF;
    // An array behind a reference is a SAFEARRAY pointer. For VT_BYREF | VT_I2 two bytes are read
    // and the other six stay zero.
    const std::size_t size = IsArrayType(referred.vt) ? sizeof(void*) : VariantTypeSize(referred.vt);
    if (size == 0)
        return DISP_E_BADVARTYPE;
    if (!source->byref)
        return E_INVALIDARG;
    std::memcpy(&referred.llVal, source->byref, size);
    return VariantCopy(target, &referred);
}
