// The scanners of words, numbers, strings, templates and regular expressions.

#include "analysis/syntax/characters.h"
#include "analysis/syntax/token_pool.h"
#include "analysis/syntax/token_tables.h"

#include <zodar/tokenizer.h>

namespace KJSLint {

using enum JSTokenType;
using Error = JSExceptionType;

namespace {

// One past U+10FFFF, the mark of a code point that is too large.
constexpr int kBeyondUnicode = QChar::LastValidCodePoint + 1;

bool isBinaryDigit(int unit)
{
    return unit == '0' || unit == '1';
}

bool isOctalDigit(int unit)
{
    return unit >= '0' && unit <= '7';
}

bool isHexDigit(int unit)
{
    return isDecimalDigit(unit) || (unit >= 'a' && unit <= 'f') || (unit >= 'A' && unit <= 'F');
}

// Stays at kBeyondUnicode once it gets there.
int withHexDigit(int value, int digit)
{
    const int digitValue = isDecimalDigit(digit) ? digit - '0' : QChar::toLower(digit) - 'a' + 10;
    return std::min(value * 16 + digitValue, kBeyondUnicode);
}

void appendCodePoint(QString& text, int codePoint)
{
    // U+0041 becomes one unit, U+1F600 the pair D83D DE00, and a value at the cap adds nothing.
    if (!QChar::requiresSurrogates(codePoint))
        text.append(QChar(codePoint));
    else if (codePoint < kBeyondUnicode)
        text.append(QChar::highSurrogate(codePoint)).append(QChar::lowSurrogate(codePoint));
}

// FNV-1a over the code units.
constexpr std::uint32_t kHashStart = 2166136261U;

constexpr std::uint32_t withUnit(std::uint32_t hash, char16_t unit)
{
    constexpr std::uint32_t kFactor = 16777619U;
    // Unsigned arithmetic, so the product wraps around as the hash requires.
    return (hash ^ unit) * kFactor;
}

std::uint32_t hashOf(QStringView text)
{
    std::uint32_t hash = kHashStart;
    for (const QChar unit : text)
        hash = withUnit(hash, unit.unicode());
    return hash;
}

bool areRegExpFlags(const QString& flags)
{
    // No flags at all pass; "gg" fails because g is counted twice.
    return std::ranges::all_of(
        flags, [&](QChar flag) { return QStringView(u"gimuys").contains(flag) && flags.count(flag) == 1; });
}

} // namespace

// The text must not be empty.
const KJSTokenizerBase::Word& KJSTokenizerBase::wordFor(QStringView text, std::uint32_t hash)
{
    // The table grows with the words of its texts, up to those of a large library. A text that is being typed
    // into meets a new word at nearly every keystroke; when they fill the table it starts over.
    constexpr std::size_t kFirstSlotCount = 256;
    // This and the first count must be powers of two, doubling in between, because a slot is
    // picked by masking with the size minus one.
    constexpr std::size_t kMostSlots = 1 << 15;

    if (m_words.empty())
        rehashWords(kFirstSlotCount);
    // Linear probing: from the slot of the hash onwards, wrapping at the end, until the word or a
    // slot with null text is met. Single words are never removed, so a free slot proves that the
    // word is new.
    for (std::size_t slot = hash;; ++slot) {
        Word& word = m_words[slot & (m_words.size() - 1)];
        if (word.hash == hash && sameText(word.text, text))
            return word;
        if (!word.text.isNull())
            continue;

        // At most half full, so that a search soon meets an empty slot.
        if (2 * (m_wordCount + 1) > m_words.size()) {
            // With 256 slots the 129th word triggers this, as 2 * 129 exceeds 256, and the table
            // doubles. At the largest size it is emptied instead.
            if (m_words.size() == kMostSlots) {
                m_wordCount = 0;
                m_words.assign(m_words.size(), {});
            } else {
                rehashWords(2 * m_words.size());
            }
            // The slot found above no longer applies, so the search starts again; there is room
            // now, so this happens once.
            return wordFor(text, hash);
        }
        ++m_wordCount;
        word.text = text.toString();
        // The type is looked up once for each stored word and holds outside strict mode only.
        word.type = keywords().value(word.text, Identifier);
        word.hash = hash;
        // The reference is good until the next call, which may move or clear the slots. Callers
        // pass the text on to finishToken() before that.
        return word;
    }
}

void KJSTokenizerBase::rehashWords(std::size_t slotCount)
{
    std::vector<Word> words(slotCount);
    for (Word& word : m_words) {
        if (word.text.isNull())
            continue;
        // The stored hash saves hashing the text again. The new table must have more slots than
        // words, or the probing below would not end.
        std::size_t slot = word.hash;
        while (!words[slot & (slotCount - 1)].text.isNull())
            ++slot;
        words[slot & (slotCount - 1)] = std::move(word);
    }
    m_words = std::move(words);
}

bool KJSTokenizerBase::readWord()
{
    const char16_t* const first = m_units + m_pos;
    const char16_t* const last =
        std::find_if_not(first, m_units + m_length, [](char16_t unit) { return isIdentifierPart(unit); });
    // m_pos has not moved yet, so the slower reader starts again at the word's first unit.
    if (unitAt(last - first) == '\\')
        return readEscapedWord();

    m_pos += last - first;
    const QStringView text(first, last);
    const auto finish = [this](JSTokenType type, const QString& word) {
        // "enum" is reserved in either mode, so it always carries an error.
        return finishToken(type, type == Enum ? Error::ReservedWord : Error::None, word);
    };
    if (_currentTokenContext().strict) {
        // The stored word supplies the shared text only; its type is that of the ordinary
        // keywords, so the strict table is asked for the kind.
        const QString& word = wordFor(text, hashOf(text)).text;
        return finish(KJSReservedWords().value(word, Identifier), word);
    }
    // Outside strict mode a word's kind follows from its text.
    const JSToken* const reused = reusableToken(text, isWord);
    // The pooled token may stem from strict code, where "package" was StrictReserved. Here it is
    // an identifier, so those two kinds are looked up afresh.
    if (reused && reused->type != StrictReserved && reused->type != EvalOrArguments)
        return finish(reused->type, reused->value);
    const Word& word = wordFor(text, hashOf(text));
    return finish(word.type, word.text);
}

// After a small edit most tokens come out of the pool at the same place again, and then the token taken next
// already holds the text that its kind allows.
const JSToken* KJSTokenizerBase::reusableToken(QStringView text, bool (*isKind)(JSTokenType)) const
{
    // No token may be taken between this call and finishToken(), which then takes the same one and
    // finds the text in place.
    const JSToken* const next = tokenPool.next();
    return next && isKind(next->type) && sameText(next->value, text) ? next : nullptr;
}

bool KJSTokenizerBase::readEscapedWord()
{
    QString word;
    for (int unit = unitAt(); isIdentifierPart(unit) || unit == '\\'; unit = unitAt()) {
        ++m_pos;
        if (unit == '\\') {
            const bool isUnicodeEscape = unitAt() == 'u';
            skipUnit();
            if (const Error error = isUnicodeEscape ? _readCodePoint(unit) : Error::Malformed;
                error != Error::None)
                return finishToken(Identifier, error);
            if (!(word.isEmpty() ? isIdentifierStart(unit) : isIdentifierPart(unit)))
                return finishToken(Identifier, Error::BadEscape);
        }
        word += QChar(unit);
    }
    const WordTable& table = _currentTokenContext().strict ? KJSReservedWords() : keywords();
    const JSTokenType type = table.value(word, Identifier);
    return finishToken(type, type == Identifier ? Error::None : Error::EscapedKeyword, word);
}

bool KJSTokenizerBase::readZero()
{
    const int next = unitAt(1);
    if (next == 'x' || next == 'X')
        return readIntNumber(isHexDigit, false);
    if (next == 'b' || next == 'B')
        return readIntNumber(isBinaryDigit, false);
    if (next == 'o' || next == 'O')
        return readIntNumber(isOctalDigit, false);
    // "017" is an old-style octal. In "08" the 8 is no octal digit, so it is read as decimal, with
    // its leading zero noted. "0" and "0.5" are plain decimals.
    return isOctalDigit(next) ? readIntNumber(isOctalDigit, true)
                              : readDecNumber(false, isDecimalDigit(next));
}

// Also the "_" that may separate them.
void KJSTokenizerBase::skipDigits(bool (*isDigit)(int))
{
    // An underscore is passed only between two digits: "1_000" is read whole, while "1_" and
    // "1__0" stop before the first underscore.
    while (isDigit(unitAt()))
        m_pos += unitAt(1) == '_' && isDigit(unitAt(2)) ? 2 : 1;
}

bool KJSTokenizerBase::readIntNumber(bool (*isDigit)(int), bool legacyOctal)
{
    // Skips "0x" and the like. In an old-style octal such as "017" these two units are the zero
    // and a digit already known to be octal.
    m_pos += 2;
    const int firstDigit = m_pos;
    skipDigits(isDigit);

    if (legacyOctal)
        return finishToken(Number, _currentTokenContext().strict ? Error::StrictOctal : Error::None);
    // A prefix without digits, such as "0x" alone.
    if (m_pos == firstDigit)
        return finishToken(Number, Error::Malformed);
    m_pos += unitAt() == 'n';
    return finishToken(Number);
}

bool KJSTokenizerBase::readDecNumber(bool startsWithDot, bool leadingZero)
{
    if (!startsWithDot)
        skipDigits(isDecimalDigit);
    // The suffix of a BigInt, which has neither fraction nor exponent.
    if (unitAt() == 'n') {
        ++m_pos;
    } else {
        m_pos += unitAt() == '.';
        skipDigits(isDecimalDigit);
        // The "e" belongs to the number only if a digit follows it, directly or after a sign:
        // "1e+5" is read whole, "1em" stops after the 1.
        const int markLength = unitAt(1) == '+' || unitAt(1) == '-' ? 2 : 1;
        if ((unitAt() == 'e' || unitAt() == 'E') && isDecimalDigit(unitAt(markLength))) {
            m_pos += markLength;
            skipDigits(isDecimalDigit);
        }
    }
    const bool refused = leadingZero && _currentTokenContext().strict;
    return finishToken(Number, refused ? Error::StrictLeadingZero : Error::None);
}

bool KJSTokenizerBase::readString(int quote)
{
    const auto endsRun = [quote](char16_t unit) {
        return unit == quote || unit == '\\' || isLineTerminator(unit);
    };

    QString value;
    ++m_pos;
    for (;;) {
        const char16_t* const run = m_units + m_pos;
        const int runLength = std::find_if(run, m_units + m_length, endsRun) - run;
        const int unit = unitAt(runLength);
        // Most strings hold no escape, and the same ones come again and again.
        if (unit == quote && value.isNull() && runLength > 0) {
            const QStringView text(run, runLength);
            m_pos += runLength + 1;
            const JSToken* const reused =
                reusableToken(text, [](JSTokenType type) { return type == JSTokenType::String; });
            return finishToken(String, Error::None,
                               reused ? reused->value : wordFor(text, hashOf(text)).text);
        }
        value.append(m_source->constData() + m_pos, runLength);
        m_pos += runLength;

        // The position stays before the line break, so skipSpace() counts it and the next line is
        // tokenized normally.
        if (unit != quote && unit != '\\')
            return finishToken(String, Error::UnterminatedString, value);
        ++m_pos;
        if (unit == quote)
            return finishToken(String, Error::None, value);
        if (const Error error = readEscapedChar(value); error != Error::None)
            return finishToken(String, error);
    }
}

// After the backslash.
JSExceptionType KJSTokenizerBase::readEscapedChar(QString& out)
{
    constexpr QStringView kControlLetters = u"bfnrtv";
    constexpr QStringView kControls = u"\b\f\n\r\t\v";

    int unit = unitAt();
    skipUnit();
    // A backslash before a line break continues the string and adds nothing. skipUnit() has passed
    // the break already, "\r\n" as one.
    if (unit == kEnd || isLineTerminator(unit) || (isOctalDigit(unit) && _currentTokenContext().strict))
        return Error::None;

    if (unit == 'u' || unit == 'x') {
        if (const Error error = unit == 'u' ? _readCodePoint(unit) : readHexDigits(2, unit);
            error != Error::None)
            return error;
    } else if (const auto control = kControlLetters.indexOf(QChar(unit)); control >= 0) {
        // The two strings run in step: "n" has index 2, where the line feed stands. A character
        // found in neither list stands for itself, as in "\'".
        unit = kControls[control].unicode();
    }
    appendCodePoint(out, unit);
    return Error::None;
}

// Fewer digits will do at the end of the text, where the rest is still to be typed.
JSExceptionType KJSTokenizerBase::readHexDigits(int count, int& out)
{
    out = 0;
    do {
        const int digit = unitAt();
        skipUnit();
        if (!isHexDigit(digit))
            return Error::BadEscape;
        out = withHexDigit(out, digit);
    } while (--count > 0 && m_pos < m_length);
    return Error::None;
}

// After the "u".
JSExceptionType KJSTokenizerBase::_readCodePoint(int& out)
{
    if (unitAt() != '{')
        return readHexDigits(4, out);

    ++m_pos;
    int count = 0;
    // Counts ahead without moving, since the braces may hold any number of digits.
    while (isHexDigit(unitAt(count)))
        ++count;
    if (const Error error = readHexDigits(count, out); error != Error::None)
        return error;
    const int closer = unitAt();
    skipUnit();
    // The end of the text is accepted in place of the "}".
    return closer == '}' || closer == kEnd ? Error::None : Error::BadEscape;
}

// A chunk, which may be empty, comes before every "${" and before the closing back-quote.
bool KJSTokenizerBase::readTemplateRawString()
{
    for (int unit = unitAt(); unit != kEnd; unit = unitAt()) {
        if (unit == '`' || (unit == '$' && unitAt(1) == '{')) {
            // The chunk ends before the delimiter, which stays unread; the next call finds the
            // chunk as m_previous and adds the delimiter. After the "}" of `a${b}` the last chunk
            // is therefore empty, and then the closing back-quote follows.
            if (!m_previous || m_previous->type != TemplateChunk)
                return finishToken(TemplateChunk);
            return unit == '`' ? _addToken(BackQuote, 1) : _addToken(DollarBraceL, 2);
        }
        // Passing units one by one keeps the line count right, as a template may span lines.
        skipUnit();
        // No escape is malformed here: a tagged template such as String.raw`C:\users` may hold any.
        if (unit == '\\')
            skipUnit();
    }
    // Moves the start to the end of the text, so the error token is empty and lies there.
    m_tokenStart = _getCurPosition();
    return finishToken(TemplateChunk, Error::UnterminatedTemplate);
}

bool KJSTokenizerBase::readRegularExpression()
{
    bool escaped = false;
    bool inClass = false;
    for (++m_pos; m_pos < m_length && !isLineTerminator(unitAt());) {
        const char16_t unit = m_units[m_pos++];
        // Clears the mark and passes over the escaped unit, so the middle slash of "/a\/b/" does
        // not end the expression.
        if (std::exchange(escaped, false))
            continue;
        if (unit == '/' && !inClass)
            return finishToken(RegExp,
                               areRegExpFlags(_readRegExpFlags()) ? Error::None : Error::BadRegExpFlags);
        escaped = unit == '\\';
        // Within brackets a slash is an ordinary character: "/[/]/" ends at its third slash.
        inClass = unit == '[' || (inClass && unit != ']');
    }
    return finishToken(RegExp, Error::UnterminatedRegExp);
}

QString KJSTokenizerBase::_readRegExpFlags()
{
    const int first = m_pos;
    // Takes every unit that could belong to a word, so "/a/gx" is one token with bad flags rather
    // than an expression followed by a name.
    while (isIdentifierPart(unitAt()))
        ++m_pos;
    return m_source->mid(first, m_pos - first);
}

} // namespace KJSLint
