#include "scriptapi/objects/ffi/ffi_value.h"

#include "scriptapi/objects/ffi/ffi_closure.h"
#include "scriptapi/objects/ffi/ffi_pointer.h"
#include "scriptapi/objects/ffi/native_text.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

// A narrow value lies at the start of the word that holds it, in a slot as in libffi's return buffer.
static_assert(std::endian::native == std::endian::little);

namespace {

template <class Native>
Native load(const void* address)
{
    Native value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

template <class Native>
void* store(KFfiArgSlot& slot, Native value)
{
    return std::memcpy(&slot.word, &value, sizeof value);
}

// Toward zero. What is out of range, or no number, gives the lowest value.
template <class Integer>
Integer truncated(double number)
{
    constexpr Integer kLowest = std::numeric_limits<Integer>::min();
    return std::abs(number) < -static_cast<double>(kLowest) ? static_cast<Integer>(number) : kLowest;
}

// Keeps the low bits of a number, which a fraction reaches by way of `Through`.
template <class Integer, class Through>
void* storeInteger(KFfiArgSlot& slot, const VARIANT& value)
{
    if (value.vt != VT_I4 && value.vt != VT_R8)
        return nullptr;
    const Through whole = value.vt == VT_I4 ? value.lVal : truncated<Through>(value.dblVal);
    return store(slot, static_cast<Integer>(whole));
}

template <class Real>
void* storeReal(KFfiArgSlot& slot, const VARIANT& value)
{
    if (value.vt != VT_I4 && value.vt != VT_R8)
        return nullptr;
    return store(slot, static_cast<Real>(value.vt == VT_I4 ? value.lVal : value.dblVal));
}

void* storePointer(KFfiArgSlot& slot, const VARIANT& value)
{
    if (value.vt == VT_NULL)
        return store<void*>(slot, nullptr);
    if (value.vt != VT_UNKNOWN)
        return nullptr;

    if (const ComPtr<IJsArrayBuffer> buffer = Query<IJsArrayBuffer>(value.punkVal))
        return store(slot, buffer->GetData());
    if (const ComPtr<IJSPointer> pointer = Query<IJSPointer>(value.punkVal))
        return store(slot, pointer->GetAddress());
    const ComPtr<IKJSDispatchHolder> holder = Query<IKJSDispatchHolder>(value.punkVal);
    const auto* const callback = dynamic_cast<zybffi::KFfiClosure*>(holder.get());
    return callback ? store(slot, callback->entry()) : nullptr;
}

// Null when memory is short.
template <class String>
void* copyToHeap(const String& text)
{
    const std::size_t size = (text.size() + 1) * sizeof(typename String::value_type);
    void* const block = std::malloc(size);
    return block ? std::memcpy(block, text.c_str(), size) : nullptr;
}

} // namespace

void* ConvertFfiArgument(KFfiArgSlot& slot, const VARIANT& value, FfiTypeCode code)
{
    slot.word = 0;
    switch (code) {
    case FfiTypeCode::Bool:
        return value.vt == VT_BOOL ? store(slot, value.boolVal != VARIANT_FALSE) : nullptr;
    case FfiTypeCode::Int8:
        return storeInteger<std::int8_t, std::int32_t>(slot, value);
    case FfiTypeCode::Int16:
        return storeInteger<std::int16_t, std::int32_t>(slot, value);
    case FfiTypeCode::Int32:
        return storeInteger<std::int32_t, std::int64_t>(slot, value);
    case FfiTypeCode::UInt8:
        return storeInteger<std::uint8_t, std::int32_t>(slot, value);
    case FfiTypeCode::UInt16:
        return storeInteger<std::uint16_t, std::int32_t>(slot, value);
    case FfiTypeCode::UInt32:
        return storeInteger<std::uint32_t, std::int64_t>(slot, value);
    case FfiTypeCode::Int64:
    case FfiTypeCode::UInt64:
        return value.vt == VT_I8 || value.vt == VT_UI8 ? store(slot, value.llVal) : nullptr;
    case FfiTypeCode::Float:
        return storeReal<float>(slot, value);
    case FfiTypeCode::Double:
        return storeReal<double>(slot, value);
    case FfiTypeCode::Pointer:
        return storePointer(slot, value);
    case FfiTypeCode::String:
        if (value.vt != VT_BSTR || !value.bstrVal)
            return nullptr;
        return store(slot, slot.text.emplace<std::string>(U16StringToUtf8(BstrView(value.bstrVal))).c_str());
    case FfiTypeCode::U16String:
        if (value.vt != VT_BSTR)
            return nullptr;
        return store(
            slot,
            slot.text.emplace<std::u16string>(value.bstrVal, value.bstrVal + SysStringLen(value.bstrVal))
                .c_str());
    case FfiTypeCode::Void:
        break;
    }
    return nullptr;
}

void ConvertFfiResult(const void* address, KJSVariant& result, FfiTypeCode code)
{
    switch (code) {
    case FfiTypeCode::Bool:
        return result.SetBool(load<std::uint8_t>(address));
    case FfiTypeCode::Int8:
        return result.SetI4(load<std::int8_t>(address));
    case FfiTypeCode::Int16:
        return result.SetI4(load<std::int16_t>(address));
    case FfiTypeCode::Int32:
        return result.SetI4(load<std::int32_t>(address));
    case FfiTypeCode::Int64:
        return result.SetInt(load<std::int64_t>(address), VT_I8);
    case FfiTypeCode::UInt8:
        return result.SetUInt(load<std::uint8_t>(address), VT_UI4);
    case FfiTypeCode::UInt16:
        return result.SetUInt(load<std::uint16_t>(address), VT_UI4);
    case FfiTypeCode::UInt32:
        return result.SetUInt(load<std::uint32_t>(address), VT_UI4);
    case FfiTypeCode::UInt64:
        return result.SetUInt(load<std::uint64_t>(address), VT_UI8);
    case FfiTypeCode::Float:
        return result.SetDouble(load<float>(address));
    case FfiTypeCode::Double:
        return result.SetDouble(load<double>(address));
    case FfiTypeCode::Pointer:
        return result.SetObject(KFfiPointer::Create(load<void*>(address)).get());
    case FfiTypeCode::String: {
        const vyx_basic_mutable_string text = Utf8ToU16String(load<const char*>(address));
        return result.AssignString(text.data(), static_cast<std::uint32_t>(text.size()));
    }
    case FfiTypeCode::U16String:
        return result.SetString(load<const char16_t*>(address), -1);
    case FfiTypeCode::Void:
        break;
    }
}

bool WriteFfiValue(void* destination, FfiTypeCode code, const VARIANT& value)
{
    KFfiArgSlot slot;
    if (!ConvertFfiArgument(slot, value, code))
        return false;

    if (const auto* const bytes = std::get_if<std::string>(&slot.text))
        store(slot, copyToHeap(*bytes));
    else if (const auto* const units = std::get_if<std::u16string>(&slot.text))
        store(slot, copyToHeap(*units));
    std::memcpy(destination, &slot.word, FfiTypeOf(code).layout->size);
    return true;
}
