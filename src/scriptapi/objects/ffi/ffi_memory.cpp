#include "scriptapi/objects/ffi/ffi_memory.h"

#include "scriptapi/objects/ffi/ffi_pointer.h"

#include <zodar/script_object.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace zybffi {
namespace {

// An offset or a size. It has 63 bits at most, so the sum of two cannot wrap.
std::optional<std::size_t> byteCount(KJSVariant& argument)
{
    return argument.CanCoerceTo(VT_I8) && argument.llVal >= 0 ? std::optional<std::size_t>(argument.llVal)
                                                              : std::nullopt;
}

struct Range
{
    void* start; // null when the object's address is
    std::size_t size;
};

// From three arguments, beginning at `first`: an ArrayBuffer or a pointer object, an offset and a size.
std::optional<Range> rangeOf(const JSApiArguments& arguments, int first)
{
    const std::optional<std::size_t> offset = byteCount(arguments[first + 1]);
    const std::optional<std::size_t> size = byteCount(arguments[first + 2]);
    if (!offset || !size)
        return std::nullopt;

    IUnknown* const object = arguments[first].ToUnknown();
    void* base = nullptr;
    if (const ComPtr<IJsArrayBuffer> buffer = Query<IJsArrayBuffer>(object)) {
        if (*offset + *size > buffer->GetByteLength())
            return std::nullopt;
        base = buffer->GetData();
    } else if (const ComPtr<IJSPointer> pointer = Query<IJSPointer>(object)) {
        base = pointer->GetAddress();
    } else {
        return std::nullopt;
    }
    return Range{IsNullAddress(base) ? nullptr : OffsetAddress(base, static_cast<std::int64_t>(*offset)),
                 *size};
}

} // namespace

HRESULT BigIntToPointer(const KMethodCall& call)
{
    return ReturnPointer(call, OffsetAddress(nullptr, call.arguments[0].ToInt64()));
}

HRESULT RefPointer(const KMethodCall& call)
{
    const ComPtr<IJsArrayBuffer> buffer = Query<IJsArrayBuffer>(call.arguments[0].ToUnknown());
    return buffer ? ReturnPointer(call, buffer->GetData()) : E_FAIL;
}

HRESULT DerefPointer(const KMethodCall& call)
{
    const ComPtr<IJsArrayBuffer> buffer = Query<IJsArrayBuffer>(call.arguments[0].ToUnknown());
    const std::optional<std::size_t> offset = call.has(1) ? byteCount(call.arguments[1]) : 0;
    void* address = nullptr;
    if (!buffer || !offset || *offset + sizeof address > buffer->GetByteLength())
        return E_FAIL;
    std::memcpy(&address, static_cast<const char*>(buffer->GetData()) + *offset, sizeof address);
    return ReturnPointer(call, address);
}

HRESULT Malloc(const KMethodCall& call)
{
    const std::optional<std::size_t> size = byteCount(call.arguments[0]);
    void* const block = size ? std::malloc(*size) : nullptr;
    return block ? ReturnPointer(call, block) : E_FAIL;
}

HRESULT Free(const KMethodCall& call)
{
    const ComPtr<IJSPointer> pointer = Query<IJSPointer>(call.arguments[0].ToUnknown());
    if (!pointer)
        return E_FAIL;
    std::free(pointer->GetAddress());
    return S_OK;
}

HRESULT Memcpy(const KMethodCall& call)
{
    const std::optional<Range> target = rangeOf(call.arguments, 0);
    const std::optional<Range> source = rangeOf(call.arguments, 3);
    if (!target || !source)
        return E_FAIL;
    if (source->size == 0)
        return S_OK;
    if (!target->start)
        return E_FAIL;

    // As a bounded copy does, a refusal leaves nothing in the target that could pass for the data.
    if (!source->start || source->size > target->size) {
        std::memset(target->start, 0, target->size);
        return E_FAIL;
    }
    std::memmove(target->start, source->start, source->size);
    return S_OK;
}

} // namespace zybffi
