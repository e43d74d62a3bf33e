// The token cursor, and what all productions share.

#include "analysis/syntax/parser.h"

#include <zodar/tokenizer.h>

namespace KJSLint {

// Program: Statement*
AstNode* KJSParserLoose::Parse(const QString& text)
{
    // The old tree lies in the arena, so it is let go before the arena starts over. The text is
    // stored before Lex(), as the tokenizer was built on m_source and m_tokens, and Reset() comes
    // last because it needs the new tokens.
    m_root.reset();
    m_arena.rewind();
    m_source = text;
    m_tokenizer.Lex();
    Reset();

    const JSToken* const start = CurToken();
    Nodes<> body(m_arena);
    // Where other lists end after a round without progress, the program drops one token and goes
    // on, so the rest of the text still gets parsed.
    for (const JSToken* lastRound = nullptr; !at(Token::EndOfInput);) {
        if (CurToken() == lastRound)
            Next();
        lastRound = CurToken();
        body.push_back(ParseStatement());
    }
    m_root = makeAs<Block>(Kind::Program, start, std::move(body));
    return root();
}

void KJSParserLoose::Reset()
{
    m_prevToken = nullptr;
    m_lastLine = m_lineIndent = 0;
    // Before the first parse there may be no token to move to.
    if (!m_tokens.empty())
        moveTo(0);
}

const JSToken* KJSParserLoose::PeekToken() const
{
    return m_cursor + 1 < m_tokens.size() ? m_tokens[m_cursor + 1].get() : nullptr;
}

bool KJSParserLoose::EatContextual(QStringView word)
{
    return atContextual(word) && Eat(Token::Identifier);
}

bool KJSParserLoose::Expect(Token type)
{
    constexpr int kMissingToken = 1;
    // False when the token is missing. Nothing is consumed then, so a caller can carry on as if it
    // had been there.
    return Eat(type) || OnUnexpected(kMissingToken, m_prevToken);
}

bool KJSParserLoose::CanInsertSemicolon() const
{
    // The start of the text counts as a break. A previous token that spans lines is measured from
    // the line on which it ends.
    return at(Token::EndOfInput) || at(Token::BraceR) || !m_prevToken
           || m_prevToken->end.line != m_curToken->start.line;
}

bool KJSParserLoose::IsLet() const
{
    if (!at(Token::Let))
        return false;
    // Looks past comments, unlike PeekToken(). The index is in range, since the end of input comes
    // after "let".
    const Token next = m_tokens[skipComments(m_cursor + 1)]->type;
    return next == Token::BracketL || next == Token::BraceL
           || (isWord(next) && next != Token::In && next != Token::InstanceOf);
}

bool KJSParserLoose::IsAsyncFunction() const
{
    // PeekToken() is not null once its type is Function. A comment between the two words makes
    // this false.
    return at(Token::Async) && PeekType() == Token::Function
           && m_curToken->end.line == PeekToken()->start.line;
}

// The condition of every loop over the items of a list: it is not closed, and its last round got further.
bool KJSParserLoose::continuesList(Token close, const JSToken*& lastRound) const
{
    // The first round sees null and runs. If a round leaves the cursor on the token where it
    // began, the exchange returns that same token and the list ends.
    return !at(close) && !at(Token::EndOfInput) && std::exchange(lastRound, m_curToken) != m_curToken;
}

QStringView KJSParserLoose::takeOperator()
{
    Next();
    return QStringView(m_source).mid(m_prevToken->start.offset,
                                     m_prevToken->end.offset - m_prevToken->start.offset);
}

// IdentifierName, which may be a keyword
Owned<Identifier> KJSParserLoose::ParseIdent()
{
    if (!isWord(CurType()))
        return PlaceholderIdentifier();
    Next();
    return make<Identifier>(m_prevToken, &m_prevToken->value);
}

Owned<Identifier> KJSParserLoose::PlaceholderIdentifier() const
{
    // The start is a token not consumed yet, which RangeFrom() turns into an empty range behind
    // the previous token.
    auto node = make<Identifier>(m_curToken, &noText());
    node->isPlaceholder = true;
    return node;
}

Owned<> KJSParserLoose::PlaceholderString() const
{
    auto node = make<StringLiteral>(m_prevToken ? m_prevToken : m_curToken, &noText());
    node->isPlaceholder = true;
    return node;
}

// List: (AssignmentExpression? ","?)* close
Nodes<> KJSParserLoose::ParseExprList(Token close)
{
    Nodes<> elements(m_arena);
    // A gap consumes nothing and leaves lastElement alone, as the next round takes its comma.
    // "a,,b" gives a, a placeholder and b.
    for (const JSToken* lastElement = nullptr;
         !at(close) && !at(Token::EndOfInput) && CurToken() != lastElement;) {
        if (!elements.empty())
            Eat(Token::Comma);
        if (at(Token::Comma)) {
            elements.push_back(PlaceholderIdentifier());
        } else {
            lastElement = CurToken();
            elements.push_back(ParseAssignExpr());
        }
    }
    Eat(close);
    return elements;
}

// Passes over a construct that lies too deep, with its brackets balanced so that what is around it still ends
// where it should. One name without letters stands for all of it.
Owned<> KJSParserLoose::skipTooDeep()
{
    const JSToken* const start = CurToken();
    for (int open = 0; !at(Token::EndOfInput); Next()) {
        const bool closes = at(Token::ParenR) || at(Token::BracketR) || at(Token::BraceR);
        const bool startsAnother =
            CurToken() != start && CanInsertSemicolon() && !tokenInfo(PrevType()).beforeExpr;
        // Inside brackets opened here nothing stops the skip: "f(a, b), c" ends at the second
        // comma. A closing bracket at level 0 belongs to the code around it and is left there.
        if (open == 0 && (closes || startsAnother || at(Token::Semicolon) || at(Token::Comma)))
            break;
        if (closes)
            --open;
        else if (at(Token::ParenL) || at(Token::BracketL) || at(Token::BraceL) || at(Token::DollarBraceL))
            ++open;
    }
    return make<Identifier>(start, &noText());
}

} // namespace KJSLint
