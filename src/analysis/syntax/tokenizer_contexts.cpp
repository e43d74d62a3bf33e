// Adding a token, and the rules that decide at each whether an expression may follow. Comments take no part
// in them.

#include "analysis/syntax/token_pool.h"
#include "analysis/syntax/token_tables.h"

#include <zodar/tokenizer.h>

#include <algorithm>
#include <array>

namespace KJSLint {

using enum JSTokenType;
using enum JSTokenizerContext;

namespace {

JSTokenType typeOf(const JSToken* token)
{
    // Stray stands for "no token" and equals none of the kinds that the rules compare with.
    return token ? token->type : Stray;
}

bool isLineBreakBetween(const JSToken& previous, const JSToken& current)
{
    return previous.end.line != current.start.line;
}

bool isFunction(JSTokenizerContext kind)
{
    // Depends on the order of the enumerators: the function kinds come last, and the generators
    // last among them.
    return kind >= FunctionDeclaration;
}

bool isExpression(JSTokenizerContext kind)
{
    // When one of these closes, a value stands before the next token, so a "/" divides.
    // Substitution is not listed, because template text follows its "}".
    return kind == ExpressionBrace || kind == ExpressionParen || kind == Template
           || kind == FunctionExpression || kind == GeneratorExpression;
}

// The kinds that take part in a rule of their own. A keyword does: after "." it is only a name.
bool hasContextRule(JSTokenType type)
{
    // A kind that gets a case in applyContextRule() must be marked here too, or its rule never
    // runs.
    static constexpr auto kHasRule = [] {
        std::array<bool, detail::kTokenTypeCount> table{};
        for (std::size_t word = 0; word <= static_cast<std::size_t>(Null); ++word)
            table[word] = true;
        for (const JSTokenType other :
             {BackQuote, DollarBraceL, BraceL, ParenL, BraceR, ParenR, Star, Identifier, Colon})
            table[static_cast<std::size_t>(other)] = true;
        return table;
    }();
    return kHasRule[std::min(static_cast<std::size_t>(type), kHasRule.size() - 1)];
}

} // namespace

void KJSTokenizerBase::_pushContext(JSTokenizerContext kind)
{
    m_contexts.push_back({kind});
}

// Most tokens follow the plain rule, which is worth no call.
void KJSTokenizerBase::_updateContext(const JSToken& token)
{
    const TokenTypeInfo& info = tokenInfo(token.type);
    if (hasContextRule(token.type))
        applyContextRule(token, info);
    else
        m_exprAllowed = info.beforeExpr;
}

// The context is updated first, so the rules still see the token before as the last one. Inlined into the
// three ways to add a token: as a call of its own it took a twentieth of all tokenizing.
[[gnu::always_inline]] inline bool KJSTokenizerBase::append(JSToken* token)
{
    const JSTokenType type = token->type;
    if (!isComment(type)) {
        _updateContext(*token);
        m_previous = token;
    }
    // The list owns the token from here on; m_previous merely points at it.
    m_output->emplace_back(token);
    return type != EndOfInput;
}

bool KJSTokenizerBase::_addToken(TokenPtr& token)
{
    return append(token.release());
}

bool KJSTokenizerBase::_addToken(JSTokenType type, int length)
{
    JSToken* const token = tokenPool.take().release();
    // A token from the pool still carries its former text.
    token->value.clear();
    token->type = type;
    token->start = _getCurPosition();
    m_pos += length;
    token->end = _getCurPosition();
    return append(token);
}

bool KJSTokenizerBase::finishToken(JSTokenType type, JSExceptionType error, const QString& value)
{
    // Callers must have moved m_pos past the token already, since its end is read from there; its
    // start is the one that Peek() noted.
    TokenPtr token = tokenPool.take();
    // A reused token often shares this very text already, and then nothing needs to be assigned.
    if (!token->value.isSharedWith(value))
        token->value = value;
    token->start = m_tokenStart;
    token->end = _getCurPosition();
    token->type = type;
    // A token with an error is not added here: _onException() decides whether it reaches the list.
    return error == JSExceptionType::None ? append(token.release()) : _onException(error, token);
}

void KJSTokenizerBase::applyContextRule(const JSToken& token, const TokenTypeInfo& info)
{
    if (token.type == Identifier)
        return _updateIdentifierContext(m_previous, token);
    // A name after a dot is a value, so the slash in "a.return / 2" divides, though Return
    // otherwise lets an expression follow.
    if (info.keyword && typeOf(m_previous) == Dot) {
        m_exprAllowed = false;
        return;
    }

    // In "{class: 1}" the keyword was only a key.
    const bool followsKeyword = typeOf(m_previous) == Class || typeOf(m_previous) == Function;
    // Drops the context that the keyword pushed. Left there, it would be popped by the "}" of the
    // object in place of the object's own context.
    if (token.type == Colon && followsKeyword && isFunction(_currentTokenContext().kind))
        m_contexts.pop_back();

    switch (token.type) {
    case BackQuote:
        return _updateBackQuoteContext();
    case DollarBraceL:
        return _updateDollarBraceLContext();
    case BraceL:
        return _updateBracketLContext(m_previous, token);
    case ParenL:
        return _updateParentheseLContext(m_previous);
    case BraceR:
    case ParenR:
        return _updateBracketRContext();
    case Function:
    case Class:
        return _updateFunctionContext(m_previous, token);
    case Star:
        return _updateStarContext(m_previous);
    case Identifier:
    case Yield:
        return _updateIdentifierContext(m_previous, token);
    default:
        m_exprAllowed = info.beforeExpr;
    }
}

void KJSTokenizerBase::_updateBackQuoteContext()
{
    // The same token opens and closes a template, so the current context tells which it is.
    if (_currentTokenContext().kind == Template)
        m_contexts.pop_back();
    else
        _pushContext(Template);
    m_exprAllowed = false;
}

void KJSTokenizerBase::_updateDollarBraceLContext()
{
    _pushContext(Substitution);
    m_exprAllowed = true;
}

void KJSTokenizerBase::_updateBracketLContext(const JSToken* previous, const JSToken& current)
{
    // The kind is settled before the push, as _IsBraceBlock() looks at the context around the
    // brace.
    _pushContext(_IsBraceBlock(previous, current) ? BlockBrace : ExpressionBrace);
    m_exprAllowed = true;
}

void KJSTokenizerBase::_updateParentheseLContext(const JSToken* previous)
{
    const JSTokenType type = typeOf(previous);
    // After "if (a)" a statement follows, so a "/" opens a regular expression; after "f(a)" it
    // divides.
    _pushContext(type == If || type == For || type == With || type == While ? StatementParen
                                                                            : ExpressionParen);
    m_exprAllowed = true;
}

void KJSTokenizerBase::_updateBracketRContext()
{
    const auto pop = [this] {
        const JSTokenizerContext kind = m_contexts.back().kind;
        // A closing bracket without an opening one leaves the bottom context in place and counts
        // as the end of a block.
        if (m_contexts.size() == 1)
            return BlockBrace;
        m_contexts.pop_back();
        return kind;
    };

    JSTokenizerContext closed = pop();
    // The "}" of a function body closes two contexts, the block and the function. In "x =
    // function() {} / 2" the second is FunctionExpression, so the slash divides; after a
    // declaration it would open a regular expression.
    if (closed == BlockBrace && isFunction(_currentTokenContext().kind))
        closed = pop();
    m_exprAllowed = !isExpression(closed);
}

void KJSTokenizerBase::_updateFunctionContext(const JSToken* previous, const JSToken& current)
{
    const JSTokenType type = typeOf(previous);
    // "{ function f() {} }" holds a declaration, "x = {a: function() {}}" an expression: the brace
    // or colon before the word counts only within a block. A line break after "return" ends that
    // statement. The previous token is read only when its type is Return, so it is not null there.
    const bool isDeclaration =
        !tokenInfo(type).beforeExpr || type == Semicolon || type == Else
        || (type == Return && isLineBreakBetween(*previous, current))
        || ((type == Colon || type == BraceL) && _currentTokenContext().kind == BlockBrace);
    _pushContext(isDeclaration ? FunctionDeclaration : FunctionExpression);
    m_exprAllowed = false;
}

void KJSTokenizerBase::_updateStarContext(const JSToken* previous)
{
    // After "a.function" there is no function context to change.
    JSTokenizerContext& kind = _currentTokenContext().kind;
    // "function*" turns the context that "function" has just pushed into its generator form, which
    // a later "yield" looks for.
    if (typeOf(previous) == Function && isFunction(kind))
        kind = kind == FunctionExpression ? GeneratorExpression : GeneratorDeclaration;
    m_exprAllowed = true;
}

void KJSTokenizerBase::_updateIdentifierContext(const JSToken* previous, const JSToken& current)
{
    // m_exprAllowed on the right is still that of the token before. In "for (x of /a/)" the x
    // leaves it false, so "of" acts as the operator and allows an expression; in "y = of / 2" the
    // "=" leaves it true, so "of" is a plain name and the slash divides. A "yield" takes an
    // operand only inside a generator.
    m_exprAllowed = previous && previous->type != Dot
                    && (current.type == Yield ? _IsInGeneratorContext()
                                              : !m_exprAllowed && sameText(current.value, u"of"));
}

bool KJSTokenizerBase::_IsBraceBlock(const JSToken* previous, const JSToken& current) const
{
    const JSTokenizerContext innermost = m_contexts.back().kind;
    // The brace after a function or class head opens its body, whatever token comes before it. At
    // the start of the text it opens a block.
    if (innermost == FunctionDeclaration || innermost == FunctionExpression || !previous)
        return true;

    switch (previous->type) {
    case Colon:
        return innermost == BlockBrace || (innermost != ExpressionBrace && !m_exprAllowed);
    case Return:
        // "return {" on one line returns an object; on the next line the brace opens a block, as
        // the break has ended the statement.
        return isLineBreakBetween(*previous, current);
    case Identifier:
        return m_exprAllowed && isLineBreakBetween(*previous, current);
    case Else:
    case Semicolon:
    case ParenR:
    case Arrow:
        return true;
    case BraceL:
        return innermost == BlockBrace;
    case Const:
    case Var:
        // A destructuring pattern, as in "const {a} = b". The default would take it for a block,
        // since no expression may follow Const.
        return false;
    default:
        // After "=" a value may stand, so the brace opens an object; after "try" none may, so it
        // opens a block.
        return !m_exprAllowed;
    }
}

bool KJSTokenizerBase::_IsInGeneratorContext() const
{
    // The search is bounded, or thousands of open brackets would make every "yield" after them slow.
    constexpr std::size_t kReach = 1000;

    const auto last = m_contexts.rbegin() + std::min(m_contexts.size(), kReach);
    // Searches from the innermost context outwards, so a plain function inside a generator hides
    // the generator.
    const auto function = std::find_if(m_contexts.rbegin(), last, [](const TokenizerContextInfo& context) {
        return isFunction(context.kind);
    });
    // No function within reach counts as being outside a generator.
    return function != last && function->kind >= GeneratorDeclaration;
}

} // namespace KJSLint
