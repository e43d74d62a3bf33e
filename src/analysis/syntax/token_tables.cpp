/*
 * Maps words to token types and gives out-of-line access to the flags of a type. Each word table
 * is built at its first call and shared by reference from then on. The strict table starts as a
 * copy of the ordinary one, so a keyword added there reaches both.
 */
#include "analysis/syntax/token_tables.h"

#include <algorithm>
#include <array>

namespace KJSLint {
namespace {

using enum JSTokenType;

// Held to four bytes an entry, so a new flag that outgrows them stops the build.
static_assert(sizeof(TokenTypeInfo) == sizeof(std::uint32_t));

} // namespace

const TokenTypeInfo& getTokenTypeInfo(JSTokenType type)
{
    return tokenInfo(type);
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
        // Only this table gives these words a kind: "package" looked up with Identifier as the
        // default is StrictReserved here but Identifier in keywords().
        for (const char* word : {"implements", "package", "public", "interface", "private", "protected"})
            words.insert(word, StrictReserved);
        for (const char* word : {"eval", "arguments"})
            words.insert(word, EvalOrArguments);
        return words;
    }();
    return table;
}

} // namespace KJSLint
