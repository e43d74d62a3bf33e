// The tokenizer's main loop, white space, comments and operators.

#include "analysis/syntax/characters.h"
#include "analysis/syntax/token_pool.h"

#include <zodar/tokenizer.h>

namespace KJSLint {

using enum JSTokenType;

// Only the addresses are kept, so both the source and the list must outlive the tokenizer.
KJSTokenizerBase::KJSTokenizerBase(const QString& source, TokenList& output)
    : m_source(&source), m_output(&output)
{}

KJSTokenizerBase::~KJSTokenizerBase() = default;

void KJSTokenizerBase::clear()
{
    // m_previous points at a token of this list, so it has to be reset together with it.
    tokenPool.giveBackAll(*m_output);
    m_contexts.clear();
    m_previous = nullptr;
}

void KJSTokenizerBase::Init()
{
    clear();
    m_pos = m_line = m_lineStart = m_tabCount = 0;
    // A text may open with an expression, so a "/" at its very start begins a regular expression.
    m_exprAllowed = true;
    // Points into the source string, which must therefore stay unchanged until the run ends.
    m_units = QStringView(*m_source).utf16();
    m_length = m_source->size();
    // The bottom context, which no rule pops, so there is always a current one, even after a
    // surplus "}".
    _pushContext(JSTokenizerContext::BlockBrace);
}

void KJSTokenizerBase::Lex()
{
    Init();
    // The loop ends when append() returns false, which it does for EndOfInput alone.
    while (Peek()) {
    }
}

JSToken* KJSTokenizerBase::LastToken() const
{
    return m_output->empty() ? nullptr : m_output->back().get();
}

void KJSTokenizerBase::skipSpace()
{
    // Whatever lies between the blank and this unit ends the skipping at once, without a call to
    // either of the slower tests.
    constexpr char16_t kFirstNonAsciiSpace = u'\u00A0';

    // The cheap tests first, for what is most common: a token, a blank or a tab.
    while (m_pos < m_length) {
        const char16_t unit = m_units[m_pos];
        if (unit == '\t')
            ++m_tabCount;
        else if (unit > ' ' && unit < kFirstNonAsciiSpace)
            return;

        if (unit == ' ' || unit == '\t' || isWhiteSpace(unit))
            ++m_pos;
        else if (isLineTerminator(unit))
            skipLineTerminator();
        else
            return;
    }
}

bool KJSTokenizerBase::Peek()
{
    skipSpace();
    m_tokenStart = _getCurPosition();
    const int unit = unitAt();
    // Tested before the template context, which may still be open here: the template reader would
    // finish an error chunk, never the EndOfInput that stops Lex().
    if (unit == kEnd)
        return _addToken(EndOfInput, 0);
    // Template text is taken in chunks, so a "/" or "{" in it is no token. After "${" a
    // Substitution context is on top, and the switch below applies until its "}".
    if (_currentTokenContext().kind == JSTokenizerContext::Template)
        return readTemplateRawString();

    // clang-format off
    switch (unit) {
    case '(': return _addToken(ParenL, 1);
    case ')': return _addToken(ParenR, 1);
    case '[': return _addToken(BracketL, 1);
    case ']': return _addToken(BracketR, 1);
    case '{': return _addToken(BraceL, 1);
    case '}': return _addToken(BraceR, 1);
    case ',': return _addToken(Comma, 1);
    case ':': return _addToken(Colon, 1);
    case ';': return _addToken(Semicolon, 1);
    case '?': return _addToken(Question, 1);
    case '~': return _addToken(Not, 1);
    case '`': return _addToken(BackQuote, 1);
    case '.': return readDot();
    case '/': return readSlash();
    case '*': return readMult();
    case '%': return readMayAssignTk(Modulo);
    case '^': return readMayAssignTk(BitXor);
    case '&': case '|': return readORAND(unit);
    case '+': case '-': return readPlusMin(unit);
    case '<': case '>': return readLtGt(unit);
    case '!': case '=': return readEqExcl(unit);
    case '"': case '\'': return readString(unit);
    case '0': return readZero();
    }
    // clang-format on
    if (isIdentifierStart(unit))
        return readWord();
    if (isDecimalDigit(unit))
        return readDecNumber(false, false);
    // The unit is consumed before the error is raised. KJSTokenizerLoose adds no token for it, and
    // without this step the loop would meet the same unit forever.
    ++m_pos;
    return finishToken(Stray, JSExceptionType::StrayCharacter, QChar(unit));
}

void KJSTokenizerBase::skipLineTerminator()
{
    // "\r\n" is one line break of two units. The line start is stored after the move, so it is the
    // first unit of the new line.
    m_pos += unitAt() == '\r' && unitAt(1) == '\n' ? 2 : 1;
    ++m_line;
    m_lineStart = m_pos;
    m_tabCount = 0;
}

// Moves by one unit but keeps the line count right, and stays put at the end of the text.
void KJSTokenizerBase::skipUnit()
{
    if (isLineTerminator(unitAt()))
        skipLineTerminator();
    else if (m_pos < m_length)
        ++m_pos;
}

bool KJSTokenizerBase::readLineComment(int prefixLength)
{
    const auto endsLine = [](char16_t unit) { return isLineTerminator(unit); };
    // The prefix is 2 units for "//", 3 for "-->" and 4 for "<!--". The line break is then taken
    // into the token, whose end thus lies on the next line.
    m_pos = std::find_if(m_units + m_pos + prefixLength, m_units + m_length, endsLine) - m_units;
    skipUnit();
    return finishToken(LineComment);
}

bool KJSTokenizerBase::readBlockComment()
{
    for (m_pos += 2; m_pos < m_length; skipUnit()) {
        if (unitAt() == '*' && unitAt(1) == '/') {
            m_pos += 2;
            return finishToken(BlockComment);
        }
    }
    return finishToken(BlockComment, JSExceptionType::UnterminatedComment);
}

bool KJSTokenizerBase::readDot()
{
    if (isDecimalDigit(unitAt(1)))
        return readDecNumber(true, false);
    return unitAt(1) == '.' && unitAt(2) == '.' ? _addToken(Ellipsis, 3) : _addToken(Dot, 1);
}

bool KJSTokenizerBase::readSlash()
{
    if (unitAt(1) == '/')
        return readLineComment(2);
    if (unitAt(1) == '*')
        return readBlockComment();
    // The text alone cannot tell a division from a regular expression, so the last token decides:
    // "a / b" divides, while in "x = /b/" the "=" allows an expression.
    return m_exprAllowed ? readRegularExpression() : readMayAssignTk(Slash);
}

bool KJSTokenizerBase::readEqExcl(int unit)
{
    if (unitAt(1) == '=')
        return _addToken(Equality, unitAt(2) == '=' ? 3 : 2);
    if (unit == '!')
        return _addToken(Not, 1);
    return unitAt(1) == '>' ? _addToken(Arrow, 2) : _addToken(Assign, 1);
}

bool KJSTokenizerBase::readLtGt(int unit)
{
    if (unitAt(1) == unit) {
        // In ">>>=" the length is 3 and the unit after it is "=", which gives a CompoundAssign of
        // 4; "<<" gives a Shift of 2.
        const int length = unit == '>' && unitAt(2) == '>' ? 3 : 2;
        return unitAt(length) == '=' ? _addToken(CompoundAssign, length + 1) : _addToken(Shift, length);
    }
    if (unit == '<' && unitAt(1) == '!' && unitAt(2) == '-' && unitAt(3) == '-')
        return readLineComment(4);
    return _addToken(Relational, unitAt(1) == '=' ? 2 : 1);
}

bool KJSTokenizerBase::readMult()
{
    if (unitAt(1) != '*')
        return readMayAssignTk(Star);
    return unitAt(2) == '=' ? _addToken(CompoundAssign, 3) : _addToken(StarStar, 2);
}

bool KJSTokenizerBase::readORAND(int unit)
{
    if (unitAt(1) == unit)
        return _addToken(unit == '|' ? LogicalOr : LogicalAnd, 2);
    return readMayAssignTk(unit == '|' ? BitOr : BitAnd);
}

bool KJSTokenizerBase::readPlusMin(int unit)
{
    if (unitAt(1) != unit)
        return readMayAssignTk(PlusMinus);
    // "-->" is a comment only if no token but comments precedes it on its line. In "x-->0" the x
    // ends on this line, so "--" and ">" come out as operators.
    const bool startsLine = !m_previous || m_previous->end.line < m_line;
    return unit == '-' && unitAt(2) == '>' && startsLine ? readLineComment(3) : _addToken(IncDec, 2);
}

bool KJSTokenizerBase::readMayAssignTk(JSTokenType type)
{
    return unitAt(1) == '=' ? _addToken(CompoundAssign, 2) : _addToken(type, 1);
}

bool KJSTokenizerLoose::_onException(JSExceptionType error, TokenPtr& token)
{
    if (error == JSExceptionType::StrayCharacter)
        return true;

    if (error == JSExceptionType::BadEscape) {
        // Most likely the escape stood in a string, which ends at the next quote or with its line.
        int unit = kEnd;
        // Runs through the closing quote: in "\xZ1" + b the escape fails at the Z, the token is
        // stretched to behind the quote, and "+" is read as usual.
        do {
            unit = unitAt();
            skipUnit();
        } while (unit != kEnd && unit != '\'' && unit != '"' && !isLineTerminator(unit));
        token->end = _getCurPosition();
    }
    // The other errors keep their token as it stands, and the run goes on.
    return _addToken(token);
}

} // namespace KJSLint
