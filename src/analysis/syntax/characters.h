#pragma once

// The character classes of JavaScript, by UTF-16 code unit. Half a surrogate pair belongs to none.

#include <array>

namespace KJSLint {

inline constexpr int kFirstUnicodeLetter = 0xAA;

// From kFirstUnicodeLetter up.
bool isUnicodeIdentifierStart(int unit);
bool isUnicodeIdentifierPart(int unit);

constexpr bool isDecimalDigit(int unit)
{
    return unit >= '0' && unit <= '9';
}

constexpr bool isAsciiWordStart(int unit)
{
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || unit == '_' || unit == '$';
}

// A backslash is one, because it begins an escape.
inline bool isIdentifierStart(int unit)
{
    return unit < kFirstUnicodeLetter ? isAsciiWordStart(unit) || unit == '\\'
                                      : isUnicodeIdentifierStart(unit);
}

inline bool isIdentifierPart(int unit)
{
    // A table, because the classes of a word's letters are hard to predict.
    static constexpr auto kIsPart = [] {
        std::array<bool, kFirstUnicodeLetter> table{};
        for (int low = 0; low < kFirstUnicodeLetter; ++low)
            table[low] = isAsciiWordStart(low) || isDecimalDigit(low);
        return table;
    }();
    return unit < kFirstUnicodeLetter ? unit >= 0 && kIsPart[unit] : isUnicodeIdentifierPart(unit);
}

constexpr bool isLineTerminator(int unit)
{
    return unit <= '\r' ? unit == '\n' || unit == '\r' : unit == u'\u2028' || unit == u'\u2029';
}

constexpr bool isWhiteSpace(int unit)
{
    if (unit < u'\u1680')
        return unit == ' ' || unit == '\t' || unit == '\v' || unit == '\f' || unit == u'\u00A0';
    return unit == u'\u1680' || (unit >= u'\u2000' && unit <= u'\u200A') || unit == u'\u202F'
           || unit == u'\u205F' || unit == u'\u3000' || unit == u'\uFEFF';
}

} // namespace KJSLint
