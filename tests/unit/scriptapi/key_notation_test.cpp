/*
 * Checks the parser that turns key notation into a list of key presses. Tokens are printed back in
 * a compact form, so that one table covers modifiers, groups, named keys, codes and repeat counts.
 * A second table lists texts that are refused as a whole, without the tokens before the mistake.
 */
#include "scriptapi/vba/key_notation.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

// A token reads: its modifiers, "s" when its key needs Shift, the key's code, "*" and its count.
QString tokensOf(QStringView text)
{
    const auto tokens = ParseKeys(text);
    if (!tokens)
        return "error";
    QStringList words;
    for (const KeyToken& token : *tokens) {
        QString word = token.modifiers;
        // A token may have modifiers and no key: "a+" ends in a lone "+".
        if (token.key)
            word += QString::asprintf("%s%02X", token.key->needsShift ? "s" : "", int(token.key->code));
        words += token.count == 1 ? word : word + '*' + QString::number(token.count);
    }
    // Tokens with neither modifiers nor a key leave empty words, which would show up as extra
    // spaces.
    words.removeAll({});
    return words.join(' ');
}

} // namespace

TEST(KeyNotation, BecomesKeysAndModifiers)
{
    // Modifiers reach over the next key or group, and nested groups add theirs: in the fifth row b
    // gets both + and ^. A number in braces is a key code, so {5} is 05, but with a count the
    // digit is the key itself, so {5 3} is 35 three times. Counts of zero or less yield nothing.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"", ""},
        {u"aB1 -_!", "41 s42 31 20 6D sBD s31"},
        {u"+^%a", "+^%41"},
        {u"+(ab)c", "+41 +42 43"},
        {u"+(a^(b{)})){(}", "+41 +^42 +^s30 s39"},
        {u"+~a", "+0D 41"},
        {u"a+", "41 +"},
        {u"+\"a", "41"},
        {u"a\r\nb", "41 0D ^0D 42"},
        {u"{enter 2}{F14}{a 0}{a -1}", "0D*2 7D"},
        {u"{  3}{ }{,}", "20*3 20 BC"},
        {u"{+}{%}{^}{{}{}}{~}", "6B s35 s36 sDB sDD sC0"},
        {u"{65}{5}{5 3}{255}", "41 05 35*3 FF"},
        {u"{a 65535}", "41*65535"},
        {u"é中\")}a\"", "41 sDE"},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(tokensOf(text), tokens) << printable(text);
}

TEST(KeyNotation, RefusesBadSyntaxAsAWhole)
{
    // Several stand right beside a valid form: code 256 after 255, count 65536 after 65535, and
    // two spaces before a count instead of one.
    for (const char16_t* text : {u"{}",     u"{abc}",  u"{F16}", u"{PLUS}", u"{a",   u"(ab",      u"a[b",
                                 u"a(",     u"a)",     u"++a",   u"+^%+a",  u"a+^",  u"+(+(a))",  u"(a{x y})",
                                 u"{12 2}", u"{a  2}", u"{ 10}", u"{256}",  u"{-1}", u"{a 65536}"})
        EXPECT_EQ(tokensOf(text), "error") << printable(text);
    // Nesting this deep must end in a refusal and not exhaust the stack.
    EXPECT_EQ(tokensOf(QString(100'000, '(') + QString(100'000, ')')), "error");
}
