/*
 * Allocates, frees and measures counted UTF-16 strings; callers hold a pointer just past the byte
 * count, so freeing and measuring step back over it.
 */
#include <com/bstr.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

using ByteCount = std::uint32_t;

// What a QString can still hold.
constexpr std::uint32_t kMaxLength = std::numeric_limits<std::int32_t>::max() / sizeof(char16_t) - 32;

} // namespace

BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length)
{
    // Also keeps the doubling below from wrapping around in 32 bits.
    if (length > kMaxLength)
        return nullptr;
    const ByteCount bytes = length * sizeof(char16_t);
    // Two units take 4 bytes of count, 4 of text and 2 of terminator: 10.
    auto* const block = static_cast<ByteCount*>(std::malloc(sizeof(ByteCount) + bytes + sizeof(char16_t)));
    if (!block)
        return nullptr;

    *block = bytes;
    auto* const units = reinterpret_cast<char16_t*>(block + 1);
    if (text)
        std::memcpy(units, text, bytes);
    else
        std::memset(units, 0, bytes);
    units[length] = 0;
    return units;
}

BSTR SysAllocString(const char16_t* text)
{
    if (!text)
        return nullptr;
    // The text ends at its first zero unit here.
    return SysAllocStringLen(text, static_cast<std::uint32_t>(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR text)
{
    // free() needs the address malloc() gave, which is the count's.
    if (text)
        std::free(reinterpret_cast<ByteCount*>(text) - 1);
}

std::uint32_t SysStringLen(const char16_t* text)
{
    return text ? reinterpret_cast<const ByteCount*>(text)[-1] / sizeof(char16_t) : 0;
}
