/*
 * Tests what KJSCustomCompiler finds in short scripts. The check function parses a script, visits
 * its tree under the given rules and reduces the findings to one string, which the tests compare
 * with tables of expected strings.
 */
#include "analysis/assist/diagnostics.h"
#include "analysis/syntax/parser.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

constexpr KJSCustomCompiler::Rules kBothRules{true, true};
constexpr KJSCustomCompiler::Rules kOnlyRedeclaration{.disallowRedeclaration = true};

// The code of the violation and the text that it covers, or whether there was a debugger statement.
QString check(const QString& text, KJSCustomCompiler::Rules rules = kBothRules)
{
    KJSLint::KJSParserLoose parser;
    KJSCustomCompiler::Findings findings;
    KJSCustomCompiler(rules, findings).Visit(parser.Parse(text));
    // A debugger statement is reported only when there is no violation, so a script with both
    // yields the violation.
    if (findings.isClean())
        return findings.seenDebugger ? "debugger" : "";
    const KJSLint::SyntaxException& found = findings.violation;
    // The offsets run from the first character to one past the last: in "{ f(); } g();" they are 2
    // and 6, which gives "15 f();".
    return QString::number(static_cast<int>(found.code)) + ' '
           + text.mid(found.start.offset, found.end.offset - found.start.offset);
}

} // namespace

TEST(Diagnostics, FindTheFirstViolationAtTheTopLevel)
{
    // Calls inside function bodies pass, while a call at the top level does not. Where several
    // statements break a rule, the first is expected. A redeclaration covers just the repeated
    // name, not the whole statement.
    const std::pair<QString, QString> cases[] = {
        {"'use strict'; var a = 1e5, b = a, c = /r/, d = `t`; function f() { g(); var a, a; } class C {}",
         ""},
        {"var a = 1, b = f(), c = g();", "15 b = f()"},
        {"{ f(); } g();", "15 f();"},
        {"if (a) b;", "15 if (a) b;"},
        {"var x, y; { function x() {} }", "16 x"},
        {"class C { m() { if (a) debugger; } }", "debugger"},
        {"function f() { debugger; } f();", "15 f();"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(check(text), expected) << text;
}

TEST(Diagnostics, ApplyOnlyTheRulesThatAreOn)
{
    // This text repeats x and calls f at the top level, so either rule would report a violation
    // and hide the debugger statement.
    EXPECT_EQ(check("var x, x; f(() => { debugger; });", {}), "debugger");
}

// Every statement at the top level, however nested, declares there; only function and class declarations
// open bodies of their own.
TEST(Diagnostics, FindRedeclarationsInNestedStatements)
{
    // In the first row the call passes because its rule is off. A let in a loop's head counts as a
    // redeclaration here, though JavaScript itself allows it. In the last row the i inside the
    // function, arrow and class expressions do not clash with the one at the top level.
    const std::pair<QString, QString> cases[] = {
        {"f(); var x, x;", "16 x"},
        {"var total; while (a) { var total = 1; }", "16 total"},
        {"var total; if (a) { b(); } else { var total; }", "16 total"},
        {"var total; for (;;) { var total; }", "16 total"},
        {"var i; for (let i of a);", "16 i"},
        {"var i; function f() { var i; } class C { m() { var i; } }", ""},
        {"(function () { var i; })(); (() => { var i; })(); (class { m() { var i; } }); var i;", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(check(text, kOnlyRedeclaration), expected) << text;
}
