#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

// 32-bit FNV-1a over the name's units as little-endian bytes.
struct NameHash
{
    using is_transparent = void;

    std::size_t operator()(std::u16string_view name) const
    {
        constexpr std::uint32_t kOffsetBasis = 0x811C9DC5;
        constexpr std::uint32_t kPrime = 16777619;

        std::uint32_t hash = kOffsetBasis;
        for (const char16_t unit : name) {
            hash = (hash ^ (unit & 0xFF)) * kPrime;
            hash = (hash ^ (unit >> 8)) * kPrime;
        }
        return hash;
    }
};

// A map by script name. Looking up a view allocates nothing.
template <class Value>
using NameMap = std::unordered_map<std::u16string, Value, NameHash, std::equal_to<>>;

// A null name is the empty one.
inline std::u16string_view NameView(const char16_t* name)
{
    return name ? name : u"";
}
