#pragma once

// Turns a JavaScript text into the list of all its tokens, comments included.

#include <zodar/tokens.h>

namespace KJSLint {

enum class JSExceptionType : std::int32_t {
    None = 0,
    Malformed = 1, // a radix prefix without digits, or a backslash in a word that no "u" follows
    UnterminatedString = 2,
    UnterminatedComment = 3,
    StrayCharacter = 4,
    BadEscape = 6,
    UnterminatedTemplate = 8,
    UnterminatedRegExp = 9,
    BadRegExpFlags = 10,
    EscapedKeyword = 11,
    ReservedWord = 12,
    StrictOctal = 13,
    StrictLeadingZero = 14,
    // These two come from the diagnostics, not from a tokenizer.
    NotAllowedAtTopLevel = 15,
    Redeclaration = 16,
};

// What a diagnostic found. The receiver puts the code into words.
struct SyntaxException
{
    Position start;
    Position end;
    JSExceptionType code = JSExceptionType::None;
    QString text; // the name that was declared twice
};

enum class JSTokenizerContext : std::uint32_t {
    BlockBrace = 0,
    ExpressionBrace = 1,
    Substitution = 2,   // ${ }
    StatementParen = 3, // after if, for, with or while
    ExpressionParen = 4,
    Template = 5,
    FunctionDeclaration = 6, // also of a class
    FunctionExpression = 7,  // likewise
    GeneratorDeclaration = 8,
    GeneratorExpression = 9,
};

struct TokenizerContextInfo
{
    JSTokenizerContext kind;
    bool strict = false; // for a derived tokenizer to set
};

// A stack of contexts tells at each token whether an expression may start there, which is what separates a
// regular expression from a division and an object literal from a block.
class ZODAR_API KJSTokenizerBase
{
public:
    // Both are the caller's, and must outlive the tokenizer.
    KJSTokenizerBase(const QString& source, TokenList& output);
    KJSTokenizerBase(const KJSTokenizerBase&) = default;
    KJSTokenizerBase(KJSTokenizerBase&&) = default;
    virtual ~KJSTokenizerBase();

    // Empties the output and starts over.
    void Init();
    // Init(), then every token. The output ends with one EndOfInput.
    void Lex();
    // Appends one token, or none after an error. False when that token is EndOfInput.
    bool Peek();
    // Null when there is none.
    JSToken* LastToken() const;

protected:
    // Gets the token instead of the output. Like every scanner it answers whether to go on.
    virtual bool _onException(JSExceptionType error, TokenPtr& token) = 0;

    void clear();
    bool _addToken(TokenPtr& token);
    bool _addToken(JSTokenType type, int length);
    Position _getCurPosition() const
    {
        return {m_line, m_pos - m_lineStart + (kTabWidth - 1) * m_tabCount, m_pos};
    }

    void _updateContext(const JSToken& token);
    void _updateBackQuoteContext();
    void _updateDollarBraceLContext();
    void _updateBracketLContext(const JSToken* previous, const JSToken& current);
    void _updateParentheseLContext(const JSToken* previous);
    void _updateBracketRContext();
    void _updateFunctionContext(const JSToken* previous, const JSToken& current);
    void _updateStarContext(const JSToken* previous);
    void _updateIdentifierContext(const JSToken* previous, const JSToken& current);
    void _pushContext(JSTokenizerContext kind);
    TokenizerContextInfo& _currentTokenContext() { return m_contexts.back(); }
    bool _IsBraceBlock(const JSToken* previous, const JSToken& current) const;
    bool _IsInGeneratorContext() const;

    bool readWord();
    bool readString(int quote);
    bool readTemplateRawString();
    bool readRegularExpression();
    bool readDecNumber(bool startsWithDot, bool leadingZero);
    bool readIntNumber(bool (*isDigit)(int), bool legacyOctal);
    bool readLineComment(int prefixLength);
    bool readBlockComment();
    bool readDot();
    bool readSlash();
    bool readEqExcl(int unit);
    bool readLtGt(int unit);
    bool readMult();
    bool readORAND(int unit);
    bool readPlusMin(int unit);
    bool readMayAssignTk(JSTokenType type);
    JSExceptionType readEscapedChar(QString& out);
    JSExceptionType _readCodePoint(int& out);
    QString _readRegExpFlags();
    void skipSpace();
    void skipLineTerminator();

    // The code unit so far ahead of the position; kEnd beyond the text.
    int unitAt(int ahead = 0) const { return m_pos + ahead < m_length ? m_units[m_pos + ahead] : kEnd; }
    // Passes one code unit, or one whole line break.
    void skipUnit();

    static constexpr int kEnd = -1;
    static constexpr int kTabWidth = 4;

private:
    // A word met before, or a string literal without escapes. The texts of its tokens share one string.
    struct Word
    {
        QString text; // null in an empty slot
        JSTokenType type = JSTokenType::Identifier;
        std::uint32_t hash = 0;
    };

    bool append(JSToken* token);
    void applyContextRule(const JSToken& token, const TokenTypeInfo& info);
    bool readZero();
    void skipDigits(bool (*isDigit)(int));
    bool readEscapedWord();
    JSExceptionType readHexDigits(int count, int& out);
    const Word& wordFor(QStringView text, std::uint32_t hash);
    // The token that the pool hands out next, when it holds that text and a kind that isKind() accepts.
    const JSToken* reusableToken(QStringView text, bool (*isKind)(JSTokenType)) const;
    void rehashWords(std::size_t slotCount);
    // Ends the token that began at m_tokenStart, and adds or reports it.
    bool finishToken(JSTokenType type, JSExceptionType error = JSExceptionType::None,
                     const QString& value = {});

    int m_pos = 0;
    int m_length = 0;
    const QString* m_source;
    const char16_t* m_units = nullptr;
    int m_line = 0;
    int m_lineStart = 0;
    int m_tabCount = 0;
    bool m_exprAllowed = true;
    std::vector<TokenizerContextInfo> m_contexts; // never empty after Init()
    TokenList* m_output;
    Position m_tokenStart;
    const JSToken* m_previous = nullptr; // the last token that is no comment
    // By hash, open. Most words repeat, in this text and in the next one that this tokenizer reads.
    std::vector<Word> m_words;
    std::size_t m_wordCount = 0;
};

// Repairs every error and goes on.
class ZODAR_API KJSTokenizerLoose : public KJSTokenizerBase
{
public:
    using KJSTokenizerBase::KJSTokenizerBase;

protected:
    bool _onException(JSExceptionType error, TokenPtr& token) override;
};

} // namespace KJSLint
