#pragma once

// The tokens of JavaScript. They come from one pool without a lock: use them on the main thread only.

#include <com/export.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace KJSLint {

// clang-format off
enum class JSTokenType : std::int32_t {
    // Words. StrictReserved and EvalOrArguments occur in strict mode only.
    Boolean = 0, Enum, StrictReserved, Static, Let, Await, EvalOrArguments, Break, Case, Catch,
    Class = 10, Const, Continue, Debugger, Default, Delete, Do, Else, Export, Extends,
    Finally = 20, For, Function, If, Import, In, InstanceOf, New, Return, Super,
    Switch = 30, This, Throw, Try, TypeOf, Var, Void, While, With, Yield,
    Null = 40, Async, Identifier,

    Number = 43, String, TemplateChunk, RegExp, BlockComment, LineComment,

    ParenL = 49, ParenR, BracketL, BracketR, BraceL, BraceR, Comma, Dot, Slash, Colon, Semicolon,
    Question = 60, BackQuote, Not /* ! ~ */, CompoundAssign, Ellipsis, LogicalOr, LogicalAnd, BitOr, BitXor, BitAnd,
    Shift = 70, PlusMinus, IncDec, Modulo, Star, StarStar, Equality, Assign, Relational, Arrow, DollarBraceL,

    Stray = 81, // a character that starts no token
    EndOfInput = 82,
    None = 83, // never produced
};
// clang-format on

// An identifier or any keyword.
constexpr bool isWord(JSTokenType type)
{
    return type <= JSTokenType::Identifier;
}

constexpr bool isComment(JSTokenType type)
{
    return type == JSTokenType::BlockComment || type == JSTokenType::LineComment;
}

struct TokenTypeInfo
{
    static constexpr int kNoPrecedence = -1;

    bool beforeExpr : 1 = false; // an expression may follow, so a following "/" starts a regular expression
    bool startsExpr : 1 = false;
    bool prefix : 1 = false;
    bool postfix : 1 = false;
    bool isAssign : 1 = false;
    bool isLoop : 1 = false;
    bool keyword : 1 = false;
    bool : 1;
    int precedence : 24 = kNoPrecedence; // as a binary operator; the highest binds tightest
};

// An unknown type answers as None does.
ZODAR_API const TokenTypeInfo& getTokenTypeInfo(JSTokenType type);

// All three count from 0, in UTF-16 code units. A tab between tokens is four columns wide.
struct Position
{
    friend bool operator==(const Position&, const Position&) = default;

    std::int32_t line = 0;
    std::int32_t column = 0;
    std::int32_t offset = 0;
};

struct JSToken
{
    QString value; // of a word, a string or a stray character, with its escapes resolved; otherwise empty
    Position start;
    Position end; // just after the token; a line comment includes its line break
    JSTokenType type = JSTokenType::Stray;
};

// Gives a token back to the pool.
struct ZODAR_API TokenPoolDeleter
{
    void operator()(JSToken* token) const;
};

using TokenPtr = std::unique_ptr<JSToken, TokenPoolDeleter>;
using TokenList = std::vector<TokenPtr>;

} // namespace KJSLint
