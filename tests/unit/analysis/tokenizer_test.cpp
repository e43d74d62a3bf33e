/*
 * Runs the tokenizer over short texts and checks where tokens are cut, which kind, value and
 * position they get, and which errors are reported. lex returns the token list of a text and split
 * turns it into words that are easy to compare, while ErrorRecorder steps through with Peek and
 * collects what reaches its hook. The last two tests run one tokenizer repeatedly, to show that an
 * earlier run does not affect the next.
 */
#include "support/printers.h"

#include <zodar/tokenizer.h>

#include <gmock/gmock.h>

using namespace KJSLint;

namespace {

TokenList lex(const QString& text)
{
    TokenList tokens;
    KJSTokenizerLoose(text, tokens).Lex();
    return tokens;
}

// The tokens' texts with a blank after each; the last token is the end of input.
QString split(const QString& text)
{
    QString texts;
    // Cut out by offsets instead of taken from value, so quotes and escapes appear as written. An
    // empty token shows as a second blank: `` gives two between the backticks, for its empty
    // chunk.
    for (const TokenPtr& token : lex(text))
        texts += text.mid(token->start.offset, token->end.offset - token->start.offset) + ' ';
    return texts.trimmed();
}

class ErrorRecorder : public KJSTokenizerLoose
{
public:
    using KJSTokenizerLoose::KJSTokenizerLoose;

    std::vector<JSExceptionType> errorsOf(bool strict)
    {
        Init();
        // Set after Init and before the first Peek, so that the mode holds from the first token
        // on.
        _currentTokenContext().strict = strict;
        // The body is empty because Peek does the work; it also fills the token list that kindsOf
        // reads afterwards.
        while (Peek()) {
        }
        // Not cleared between calls, so a recorder used again returns its earlier errors too. A
        // test that compares errors needs a new one for each text.
        return m_errors;
    }

private:
    bool _onException(JSExceptionType error, TokenPtr& token) override
    {
        m_errors.push_back(error);
        // The base class still decides how to go on, so recording does not change the tokens.
        return KJSTokenizerLoose::_onException(error, token);
    }

    std::vector<JSExceptionType> m_errors;
};

} // namespace

TEST(Tokenizer, SplitsTextIntoTheLongestTokens)
{
    // The same characters split differently by place: --> is a comment at the start of a line but
    // -- and > after 1. An unterminated string stops before the line break, and a stray # is
    // dropped.
    const std::pair<QString, QString> cases[] = {
        {"a>>>=b**=c!==d=>...e", "a >>>= b **= c !== d => ... e"},
        {"1e5+1.5e-3-2E+8*1e+a", "1e5 + 1.5e-3 - 2E+8 * 1 e + a"},
        {"1.5.3;10n;07n;0x;0b12", "1.5 .3 ; 10n ; 07 n ; 0x ; 0b1 2"},
        {"`a${{b}}c`;``", "` a ${ { b } } c ` ; `  `"},
        {"x=1-->y", "x = 1 -- > y"},
        {"x\n-->y+z", "x -->y+z"},
        {"x<!--y+z", "x <!--y+z"},
        {"'a+\n+'a\\xZZ'+", "'a+ + 'a\\xZZ' +"},
        {"a#b", "a b"},
        {"größe\u00a0变量\u2e2f℘·", "größe 变量 ℘·"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(split(text), expected);
}

TEST(Tokenizer, TellsARegularExpressionFromADivision)
{
    const auto startsRegExp = [](const QString& before) {
        const TokenList tokens = lex(before + " /a/g");
        // The last token is the end of input, so the one before it is examined. Read as a
        // division, /a/g would end in the name g there.
        return tokens[tokens.size() - 2]->type == JSTokenType::RegExp;
    };
    for (const char* before :
         {"", "x =", "return", "x = /* c */", "x = // c\n", "if (a)", "if /* c */ (a)", "{}",
          "function f() {}", "function* g() { yield", "for (a of", "return\n{}", "`${"})
        EXPECT_TRUE(startsRegExp(before)) << before;
    for (const char* before : {"a", "a /* c */", "f(a)", "a++", "x = {}", "x = function () {}", "a.return",
                               "a./* c */return", "function g() { yield", "return {}", "`a`"})
        EXPECT_FALSE(startsRegExp(before)) << before;
}

TEST(Tokenizer, ResolvesEscapes)
{
    // An escape above the highest code point, 10FFFF, adds nothing to the value, and a backslash
    // before \r\n removes both characters.
    const std::pair<QString, QString> cases[] = {
        {R"('\n\x41\u0042\u{1F600}\q')", "\nAB😀q"},
        {"'a\\\r\nb'", "ab"},
        {R"('a\u{110000}\u{FFFFFFFFFFFF}b')", "ab"},
        {R"(\u0061b)", "ab"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(lex(text).front()->value, expected) << text;
}

TEST(Tokenizer, CountsLinesAndTabs)
{
    const TokenList tokens = lex("\tx // c\r\n/*\n*/ y");
    // The leading tab takes four columns but one offset.
    EXPECT_EQ(tokens[0]->start, (Position{0, 4, 1}));
    // Comments are tokens as well, and a line comment includes its line break: \r\n ends at offset
    // 9, on the next line.
    EXPECT_EQ(tokens[1]->end, (Position{1, 0, 9}));
    EXPECT_EQ(tokens[3]->start, (Position{2, 3, 15}));
}

TEST(Tokenizer, ReportsEachErrorToItsHook)
{
    using enum JSExceptionType;
    const std::pair<QString, JSExceptionType> cases[] = {
        {"0x;", Malformed},           {"a\\b", Malformed},
        {"'a\n", UnterminatedString}, {"/* a", UnterminatedComment},
        {"#", StrayCharacter},        {"'\\u{}'", BadEscape},
        {"\\u0030", BadEscape},       {"`a", UnterminatedTemplate},
        {"/[/", UnterminatedRegExp},  {"/a/gg", BadRegExpFlags},
        {"\\u0069f", EscapedKeyword}, {"enum", ReservedWord},
        {"07", StrictOctal},          {"08", StrictLeadingZero},
    };
    for (const auto& [text, error] : cases) {
        TokenList tokens;
        // The comparison relies on the strict errors coming last in the enum, so that just 07 and
        // 08 run in strict mode. ElementsAre also rejects a second error.
        EXPECT_THAT(ErrorRecorder(text, tokens).errorsOf(error >= StrictOctal), testing::ElementsAre(error))
            << text;
    }
}

TEST(Tokenizer, KnowsEveryWordOfTextsThatRepeatAndOfTextsThatDoNot)
{
    // More different words than one tokenizer keeps, among keywords and strings.
    constexpr int kWordCount = 40000;
    QString text;
    for (int index = 0; index < kWordCount; ++index)
        text += QString("w%1 if '%1' ").arg(index);

    TokenList tokens;
    KJSTokenizerLoose tokenizer(text, tokens);
    for (int round = 0; round < 2; ++round) {
        tokenizer.Lex();
        // Three tokens for each index and the end of input, 120,001 in both rounds, so the second
        // Lex must not append to the first.
        ASSERT_EQ(tokens.size(), 3 * kWordCount + 1);
        // Counted and checked once per round, so that a failure does not print thousands of
        // messages.
        int wrong = 0;
        for (std::size_t index = 0; index + 1 < tokens.size(); ++index) {
            const JSToken& token = *tokens[index];
            const QStringView source =
                QStringView(text).mid(token.start.offset, token.end.offset - token.start.offset);
            const std::pair<JSTokenType, QStringView> expected[] = {
                {JSTokenType::Identifier, source},
                {JSTokenType::If, u"if"},
                {JSTokenType::String, source.mid(1).chopped(1)}};
            // Tokens repeat in threes: for index 5, tokens 15, 16 and 17 are w5, if and '5', and
            // the string's value is the source without its quotes.
            const auto& [type, value] = expected[index % 3];
            wrong += token.type != type || token.value != value;
        }
        EXPECT_EQ(wrong, 0) << "in round " << round;
    }
}

TEST(Tokenizer, GivesEachWordTheKindOfItsOwnText)
{
    // The tokens of one text come back for the next one, still with their last kinds and values.
    QString text;
    TokenList tokens;
    ErrorRecorder tokenizer(text, tokens);
    const auto kindsOf = [&](const char* next, bool strict) {
        // The tokenizer was built on this variable, so assigning to it is what supplies the next
        // text.
        text = next;
        tokenizer.errorsOf(strict);
        // Copied out, because the next call reuses the tokens.
        std::vector<std::pair<JSTokenType, QString>> kinds;
        for (const TokenPtr& token : tokens)
            kinds.emplace_back(token->type, token->value);
        return kinds;
    };

    using enum JSTokenType;
    using testing::ElementsAre;
    using testing::Pair;
    EXPECT_THAT(kindsOf("public eval 'if'", true),
                ElementsAre(Pair(StrictReserved, "public"), Pair(EvalOrArguments, "eval"), Pair(String, "if"),
                            Pair(EndOfInput, "")));
    // The first and third tokens change kind in each of the three calls: public goes from
    // StrictReserved to Identifier to String, and if from String to If and back.
    EXPECT_THAT(kindsOf("public eval if", false),
                ElementsAre(Pair(Identifier, "public"), Pair(Identifier, "eval"), Pair(If, "if"),
                            Pair(EndOfInput, "")));
    EXPECT_THAT(kindsOf("'public' eval 'if'", false),
                ElementsAre(Pair(String, "public"), Pair(Identifier, "eval"), Pair(String, "if"),
                            Pair(EndOfInput, "")));
}
