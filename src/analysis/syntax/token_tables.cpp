#include "analysis/syntax/token_tables.h"

#include <algorithm>
#include <array>

namespace KJSLint {
namespace {

using enum JSTokenType;

constexpr std::size_t kTokenTypeCount = static_cast<std::size_t>(None) + 1;

constexpr std::array<TokenTypeInfo, kTokenTypeCount> makeInfoTable()
{
    std::array<TokenTypeInfo, kTokenTypeCount> table{};
    const auto info = [&](JSTokenType type) -> TokenTypeInfo& {
        return table[static_cast<std::size_t>(type)];
    };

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
    for (std::size_t type = 0; type <= static_cast<std::size_t>(Null); ++type)
        table[type].keyword = true;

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

constexpr auto kInfoTable = makeInfoTable();
static_assert(sizeof(TokenTypeInfo) == sizeof(std::uint32_t));

} // namespace

const TokenTypeInfo& getTokenTypeInfo(JSTokenType type)
{
    return kInfoTable[std::min(static_cast<std::size_t>(type), kTokenTypeCount - 1)];
}

const WordTable& keywords()
{
    // clang-format off
    static const WordTable table = {
        {"true", Boolean}, {"false", Boolean}, {"enum", Enum}, {"static", Static}, {"let", Let}, {"await", Await},
        {"break", Break}, {"case", Case}, {"catch", Catch}, {"class", Class}, {"const", Const},
        {"continue", Continue}, {"debugger", Debugger}, {"default", Default}, {"delete", Delete}, {"do", Do},
        {"else", Else}, {"export", Export}, {"extends", Extends}, {"finally", Finally}, {"for", For},
        {"function", Function}, {"if", If}, {"import", Import}, {"in", In}, {"instanceof", InstanceOf},
        {"new", New}, {"return", Return}, {"super", Super}, {"switch", Switch}, {"this", This}, {"throw", Throw},
        {"try", Try}, {"typeof", TypeOf}, {"var", Var}, {"void", Void}, {"while", While}, {"with", With},
        {"yield", Yield}, {"null", Null}, {"async", Async},
    };
    // clang-format on
    return table;
}

const WordTable& KJSReservedWords()
{
    static const WordTable table = [] {
        WordTable words = keywords();
        for (const char* word : {"implements", "package", "public", "interface", "private", "protected"})
            words.insert(word, StrictReserved);
        for (const char* word : {"eval", "arguments"})
            words.insert(word, EvalOrArguments);
        return words;
    }();
    return table;
}

} // namespace KJSLint
