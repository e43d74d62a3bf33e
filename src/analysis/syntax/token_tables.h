/*
 * Builds at compile time one entry of flags and operator precedence for every token type, and
 * reads it inline. The types serve directly as indexes, so the order of their enumerators matters.
 * The word tables declared here go the other way, from text to type, and sameText() is the quick
 * comparison for words met in the source.
 */
#pragma once

#include <zodar/tokens.h>

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>

namespace KJSLint {

using WordTable = QHash<QString, JSTokenType>;

const WordTable& keywords();
// The keywords, and the words that strict mode reserves.
const WordTable& KJSReservedWords();

// QStringView's own comparison is out of line, and compares before it counts.
inline bool sameText(QStringView text, QStringView other)
{
    // The size test must come first, as memcmp reads text.size() units from both sides.
    return text.size() == other.size()
           && std::memcmp(text.data(), other.data(), text.size() * sizeof(QChar)) == 0;
}

namespace detail {

// None has to stay the last type: one added after it would get no entry and be read as None.
inline constexpr std::size_t kTokenTypeCount = static_cast<std::size_t>(JSTokenType::None) + 1;

constexpr std::array<TokenTypeInfo, kTokenTypeCount> makeInfoTable()
{
    using enum JSTokenType;

    std::array<TokenTypeInfo, kTokenTypeCount> table{};
    const auto info = [&](JSTokenType type) -> TokenTypeInfo& {
        return table[static_cast<std::size_t>(type)];
    };

    // After these an expression may follow, so a "/" there opens a regular expression. The binary
    // operators get the same flag below.
    for (const JSTokenType type :
         {Case,   Default,        Delete,   Do,       Else,   Extends, New,         Return,    Throw,
          TypeOf, Void,           ParenL,   BracketL, BraceL, Comma,   Colon,       Semicolon, Question,
          Not,    CompoundAssign, Ellipsis, StarStar, Assign, Arrow,   DollarBraceL})
        info(type).beforeExpr = true;
    for (const JSTokenType type :
         {Boolean, Enum,   StrictReserved, Static,   Let,    Await,     Class,       Function,
          Import,  New,    Super,          This,     Null,   Async,     Identifier,  Number,
          String,  RegExp, ParenL,         BracketL, BraceL, BackQuote, DollarBraceL})
        info(type).startsExpr = true;
    for (const JSTokenType type : {Delete, TypeOf, Void, Not, PlusMinus, IncDec})
        info(type).prefix = info(type).startsExpr = true;
    info(IncDec).postfix = true;
    info(Assign).isAssign = info(CompoundAssign).isAssign = true;
    info(Do).isLoop = info(For).isLoop = info(While).isLoop = true;
    // A type inserted before Null becomes a keyword, which also makes it a mere name after a dot.
    for (std::size_t type = 0; type <= static_cast<std::size_t>(Null); ++type)
        table[type].keyword = true;

    // A higher number binds tighter: with Star at 10 and PlusMinus at 9, a + b * c groups as a +
    // (b * c).
    constexpr std::pair<JSTokenType, int> kBinaryOperators[] = {
        {LogicalOr, 1},  {LogicalAnd, 2}, {BitOr, 3}, {BitXor, 4},    {BitAnd, 5}, {Equality, 6}, {In, 7},
        {InstanceOf, 7}, {Relational, 7}, {Shift, 8}, {PlusMinus, 9}, {Slash, 10}, {Modulo, 10},  {Star, 10},
    };
    for (const auto& [type, precedence] : kBinaryOperators) {
        info(type).precedence = precedence;
        info(type).beforeExpr = true;
    }
    return table;
}

inline constexpr std::array<TokenTypeInfo, kTokenTypeCount> kInfoTable = makeInfoTable();

} // namespace detail

// getTokenTypeInfo() for the tokenizer and the parser, which ask at every token.
inline const TokenTypeInfo& tokenInfo(JSTokenType type)
{
    return detail::kInfoTable[std::min(static_cast<std::size_t>(type), detail::kTokenTypeCount - 1)];
}

} // namespace KJSLint
