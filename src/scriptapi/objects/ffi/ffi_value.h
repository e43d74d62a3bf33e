#pragma once

// Script values to native ones, and back. A native value need not be aligned.

#include "scriptapi/objects/ffi/ffi_signature.h"

#include <string>
#include <variant>

// Holds one native argument while a call is made. Once filled, it must stay where it is.
struct KFfiArgSlot
{
    // The value itself, or the address of `text`.
    std::uint64_t word = 0;
    std::variant<std::monostate, std::string, std::u16string> text;
};

// The address of the native value, inside the slot. Null when the type does not take such a value.
void* ConvertFfiArgument(KFfiArgSlot& slot, const VARIANT& value, FfiTypeCode code);
// "void" leaves the result as it is.
void ConvertFfiResult(const void* address, KJSVariant& result, FfiTypeCode code);

// Stores a value in the size of its type. A text is stored as the address of a copy that is the native side's
// to free(). False, with nothing written, when the type does not take such a value.
bool WriteFfiValue(void* destination, FfiTypeCode code, const VARIANT& value);
