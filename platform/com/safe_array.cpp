/*
 * Creates, copies, reads and changes arrays whose elements lie in one zeroed block. Elements pass
 * through load and store, which move bits between the block and a VARIANT without copying or
 * freeing what the bits point to. Ownership is settled around them by VariantCopy,
 * VariantChangeType and VariantClear. SafeArrayCreate checks the bounds once, and the later index
 * arithmetic relies on that.
 */
#include <com/safe_array.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr std::int64_t kMaxIndex = std::numeric_limits<std::int32_t>::max();

// Elements of these types point to something that must be copied and freed one by one; for the
// others, copying the bits is enough.
bool ownsResources(VARTYPE type)
{
    return type == VT_BSTR || type == VT_VARIANT || type == VT_UNKNOWN || type == VT_DISPATCH;
}

// Computed in 64 bits, since the sum can leave the 32-bit range before SafeArrayCreate has checked
// it. For an empty dimension it is one less than the lower bound, so no index fits.
std::int64_t upperBound(const SAFEARRAYBOUND& bound)
{
    return std::int64_t{bound.lLbound} + bound.cElements - 1;
}

// The element's bits as a VARIANT; what they point to is still the array's.
VARIANT load(const SAFEARRAY& array, std::size_t position)
{
    if (array.vt == VT_VARIANT)
        return static_cast<const VARIANT*>(array.pvData)[position];

    const std::size_t size = VariantTypeSize(array.vt);
    VARIANT element;
    element.vt = array.vt;
    std::memcpy(&element.llVal, static_cast<const char*>(array.pvData) + position * size, size);
    return element;
}

// The array takes over what `element` owns. The element that stood there is overwritten, not freed.
void store(SAFEARRAY& array, std::size_t position, const VARIANT& element)
{
    const std::size_t size = VariantTypeSize(array.vt);
    const void* const bits = array.vt == VT_VARIANT ? static_cast<const void*>(&element) : &element.llVal;
    std::memcpy(static_cast<char*>(array.pvData) + position * size, bits, size);
}

// Works from the last dimension to the first, which makes the first vary fastest. With 3 by 4
// elements from index 0, the indices {1, 2} give 2 and then 2 * 3 + 1 = 7. `indices` must hold an
// entry for each dimension.
std::optional<std::size_t> positionOf(const SAFEARRAY& array, const std::int32_t* indices)
{
    std::size_t position = 0;
    for (std::size_t dimension = array.rgsabound.size(); dimension-- > 0;) {
        const SAFEARRAYBOUND& bound = array.rgsabound[dimension];
        const std::int64_t index = indices[dimension];
        if (index < bound.lLbound || index > upperBound(bound))
            return std::nullopt;
        position = position * bound.cElements + static_cast<std::size_t>(index - bound.lLbound);
    }
    return position;
}

// Refusing dimension 0 matters because the callers index with `dimension - 1`.
HRESULT checkDimension(const SAFEARRAY* array, std::uint32_t dimension, const std::int32_t* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    return dimension >= 1 && dimension <= array->rgsabound.size() ? S_OK : DISP_E_BADINDEX;
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE type, std::uint32_t dimensions, const SAFEARRAYBOUND* bounds)
{
    const std::size_t elementSize = VariantTypeSize(type);
    if (elementSize == 0 || dimensions == 0 || !bounds)
        return nullptr;

    std::int64_t count = 1;
    for (const SAFEARRAYBOUND& bound : std::span(bounds, dimensions)) {
        count *= bound.cElements;
        // Checked after each factor: the count so far fits 31 bits and the next factor 32, so the
        // 64-bit product cannot overflow. An empty dimension is allowed and makes the count 0.
        if (count > kMaxIndex || upperBound(bound) > kMaxIndex || upperBound(bound) < -kMaxIndex - 1)
            return nullptr;
    }

    auto array = std::make_unique<SAFEARRAY>();
    array->vt = type;
    array->rgsabound.assign(bounds, bounds + dimensions);
    array->count = static_cast<std::size_t>(count);
    // Asks for at least one element, because calloc may return null for a size of zero and an
    // empty array would then look like a failed allocation.
    array->pvData = std::calloc(std::max<std::size_t>(array->count, 1), elementSize);
    return array->pvData ? array.release() : nullptr;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, std::int32_t lowerBound, std::uint32_t count)
{
    const SAFEARRAYBOUND bound{count, lowerBound};
    return SafeArrayCreate(type, 1, &bound);
}

// Frees what each element owns before the block that holds the pointers. The VARIANT is only a
// copy of the bits, but clearing it releases the array's own string, object or nested value.
HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return S_OK;
    if (ownsResources(array->vt)) {
        for (std::size_t position = 0; position < array->count; ++position) {
            VARIANT element = load(*array, position);
            VariantClear(&element);
        }
    }
    std::free(array->pvData);
    delete array;
    return S_OK;
}

// `*copy` stays null unless the whole copy succeeds.
HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy)
{
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    if (!array)
        return S_OK;

    // Owned from the start, so an early return destroys the elements copied so far. The slots not
    // yet reached are still zero and hold nothing to free.
    UniqueSafeArray fresh(SafeArrayCreate(array->vt, SafeArrayGetDim(array), array->rgsabound.data()));
    if (!fresh)
        return E_OUTOFMEMORY;
    if (ownsResources(array->vt)) {
        for (std::size_t position = 0; position < array->count; ++position) {
            const VARIANT source = load(*array, position);
            VARIANT element;
            if (const HRESULT result = VariantCopy(&element, &source); FAILED(result))
                return result;
            // Overwriting without freeing is right here, as the slot has held nothing but zeros.
            store(*fresh, position, element);
        }
    } else {
        std::memcpy(fresh->pvData, array->pvData, array->count * VariantTypeSize(array->vt));
    }
    *copy = fresh.release();
    return S_OK;
}

std::uint32_t SafeArrayGetDim(const SAFEARRAY* array)
{
    return array ? static_cast<std::uint32_t>(array->rgsabound.size()) : 0;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, std::uint32_t dimension, std::int32_t* bound)
{
    const HRESULT result = checkDimension(array, dimension, bound);
    if (SUCCEEDED(result))
        *bound = array->rgsabound[dimension - 1].lLbound;
    return result;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* array, std::uint32_t dimension, std::int32_t* bound)
{
    const HRESULT result = checkDimension(array, dimension, bound);
    // The cast loses nothing, since SafeArrayCreate refuses bounds outside 32 bits. An empty
    // dimension starting at 0 reports -1.
    if (SUCCEEDED(result))
        *bound = static_cast<std::int32_t>(upperBound(array->rgsabound[dimension - 1]));
    return result;
}

HRESULT SafeArrayGetElement(const SAFEARRAY* array, const std::int32_t* indices, VARIANT* element)
{
    if (!array || !indices || !element)
        return E_INVALIDARG;
    const std::optional<std::size_t> position = positionOf(*array, indices);
    if (!position)
        return DISP_E_BADINDEX;

    // `held` borrows from the array and must not be cleared; only the copy belongs to the caller.
    const VARIANT held = load(*array, *position);
    return VariantCopy(element, &held);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const std::int32_t* indices, const VARIANT* element)
{
    if (!array || !indices || !element)
        return E_INVALIDARG;
    const std::optional<std::size_t> position = positionOf(*array, indices);
    if (!position)
        return DISP_E_BADINDEX;

    // The new value is complete before the array is touched, so a failed conversion leaves the old
    // element in place. It also lets `element` share its contents with the slot being replaced. An
    // array of VARIANTs keeps the value's own type.
    VARIANT fresh;
    const HRESULT result = array->vt == VT_VARIANT ? VariantCopy(&fresh, element)
                                                   : VariantChangeType(&fresh, element, array->vt);
    if (FAILED(result))
        return result;
    // The old element is freed last, when the slot already holds the new one, so nothing that the
    // release sets off can meet a freed element there.
    VARIANT old = load(*array, *position);
    store(*array, *position, fresh);
    return VariantClear(&old);
}
