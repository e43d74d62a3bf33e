/*
 * Parses short JavaScript texts and compares the trees with a compact printed form, or checks
 * properties of trees too large to print. A text goes to KJSParserLoose, TreePrinter walks the
 * root it returns, and expectTrees compares the collected string with the expected one. Later
 * tests feed broken, unfamiliar or extremely nested input and look at which functions survive, how
 * high the tree grows and where placeholders appear. A tree is read while its parser is still in
 * scope, so a test keeps the parser beside the root.
 */
#include "analysis/syntax/outmost_functions.h"
#include "analysis/syntax/parser.h"
#include "analysis/syntax/search.h"
#include "support/files.h"
#include "support/printers.h"

#include <gmock/gmock.h>

using namespace KJSLint;

namespace {

// A node is "(kind fields)", a name its text, a placeholder "_" and an absent child "-".
class TreePrinter final : public KJSAstVisitorBase
{
public:
    static QString print(const QString& text)
    {
        KJSParserLoose parser;
        TreePrinter printer;
        // Dispatch instead of Visit passes over the root itself, so the output holds its
        // statements side by side and a text without statements prints as "". What is printed
        // starts with a blank, and trimmed() takes the first one off.
        printer.Dispatch(parser.Parse(text));
        return printer.m_text.trimmed();
    }

private:
    void Visit(const AstNode* node) override
    {
        // Indexed by the numeric value of Kind, so the words must stand in the order of that enum.
        // A kind inserted there needs its word at the same place here, or later nodes print under
        // wrong names.
        static const QStringList kinds =
            QString(
                "0 1 debugger empty 4 null num regexp bool this super program block seq array array= args id "
                "break continue stmt return throw spread rest str await import() object object= do while "
                "with "
                "label in of catch case head for switch item import decl item var yield call new chunk "
                "template tagged meta for-in for-of if try class() class assign default logic bin cond unary "
                "update dot export function function() arrow prop method")
                .split(' ');

        // Null has to be ruled out before isPlaceholder is read. A placeholder is printed without
        // visiting what it may hold.
        if (!node || node->isPlaceholder) {
            m_text += node ? " _" : " -";
        } else if (node->kind == Kind::Identifier || node->kind == Kind::ExpressionStatement) {
            // Names and expression statements add no parentheses of their own, so the statement
            // c-- prints as (update -- c).
            Dispatch(node);
        } else {
            m_text += " (" + kinds[static_cast<int>(node->kind)];
            Dispatch(node);
            m_text += ')';
        }
    }
    void VisitInt(int number) override { m_text += ' ' + QString::number(number); }
    // A false flag leaves no trace: ++b gives (update ++ b yes) but c-- gives (update -- c). A
    // number is printed even when it is 0.
    void VisitBool(bool flag) override { m_text += flag ? " yes" : ""; }
    void VisitString(QStringView text) override
    {
        m_text += text.isEmpty() ? QString() : ' ' + text.toString();
    }

    QString m_text;
};

void expectTrees(std::initializer_list<std::pair<const char*, const char*>> cases)
{
    for (const auto& [text, tree] : cases)
        EXPECT_EQ(TreePrinter::print(text), tree) << text;
}

std::vector<KJSOutMostFuncInfo> functionsOf(const AstNode* root)
{
    std::vector<KJSOutMostFuncInfo> functions;
    KJSAstOutMostFuncVisitor(&functions).Visit(root);
    return functions;
}

} // namespace

TEST(Parser, ParsesExpressions)
{
    // Line breaks matter in two cases: in a\n++b the operator belongs to b, and yield\nb is a bare
    // yield followed by the statement b. Without an arrow, async (a) is a call of something named
    // async. The arrows end in 4 for an expression body, 1 for async with a block, and 5 for async
    // a => await a, which is both.
    expectTrees({
        {"a - b - c * d", "(bin - (bin - a b) (bin * c d))"},
        {"a || b && c | d", "(logic || a (logic && b (bin | c d)))"},
        {"a ** b ** -c", "(bin ** a (bin ** b (unary - c yes)))"},
        {"a = b += c ? d : e, f", "(seq (assign = a (assign += b (cond c d e))) f)"},
        {"a\n++b; c--", "a (update ++ b yes) (update -- c)"},
        {"new a.b(c)(d)[e].if", "(dot (dot (call (new (dot a b) c) (args d)) e yes) if)"},
        {"new.target, import.meta, import(a)", "(seq (meta new target) (dot import meta) (import() a))"},
        {"t`a${b}c`", "(tagged t (template b (chunk) (chunk yes)))"},
        {"[a, , ...b] = c", "(assign = (array= a _ (rest b)) c)"},
        {"({a = b, c} = d)", "(assign = (object= (prop - (assign = a b) 256) (prop c - 256)) d)"},
        {"({get: a, get b() {}, async *[c]() {}, ...d})",
         "(object (prop get a 0) (prop b (function() - (block) 0) 1) (prop c (function() - (block) 3) yes "
         "16) "
         "(spread d))"},
        {"() => a; async (a, b) => {}; async a => await a; async (a)",
         "(arrow - a 4) (arrow - a b (block) 1) (arrow - a (await a) 5) (call async (args a))"},
        {"yield* a; yield\nb", "(yield yes a) (yield -) b"},
    });
}

TEST(Parser, ParsesStatementsAndDeclarations)
{
    // A "-" stands for an optional part that the text leaves out, such as the initializer of let
    // d, the binding of catch {} or the three parts of for (;;). The last number of a declaration
    // tells let, var and const apart as 0, 1 and 2. In static() {} the word is the method's name,
    // not a modifier.
    expectTrees({
        {"var a, [b] = c; let d; const e = 1e5",
         "(var (decl a -) (decl (array= b) c) 1) (var (decl d -) 0) (var (decl e (num)) 2)"},
        {"l: do break l; while (a); return\nb", "(label l (do (break l) a)) (return -) b"},
        {"if (a) ; else with (b) while (c) throw d", "(if a (empty) (with (while (throw d) c) b))"},
        {"for (a in b) for await (let c of d) for (;;) e",
         "(for-in (in a b) (for-of (of (var (decl c -) 0) d) (for (head - - -) e) yes))"},
        {"switch (a) { default: case b: c; default: d }", "(switch a (case b c) (case - d))"},
        {"try {} catch {} finally {} try { a }", "(try (block) (catch - (block)) (block)) (block a)"},
        {"async function* f({a}, b = c) {}",
         "(function f (object= (prop a - 256)) (default = b c) (block) 3)"},
        {"class A extends B { 'constructor'() {} static set x(v) {} static() {} };",
         "(class A B (block (method (str constructor) (function() - (block) 0) 1) "
         "(method x (function() - v (block) 0) 19) (method static (function() - (block) 0) 0)))"},
        {"import a, {b as c, d} from 'm'; import * as n from 'm'",
         "(import (item - a 1) (item b c 0) (item - d 0) (str m)) (import (item - n 2) (str m))"},
        {"export {a as b, c} from 'm'; export default a; export * from 'm'",
         "(export - (item b a) (item c -) (str m) 1) (export a - 1) (export - (str m) 0)"},
    });
}

TEST(Parser, RecoversFromUnfinishedText)
{
    // A missing expression becomes "_", so its parent keeps the usual shape. After a dangling dot
    // the indentation decides: b() at the start of a line is a new statement, while an indented
    // b() continues the member expression. Targets that cannot be assigned to, 5 and f(), give way
    // to a placeholder and the right side is kept. Without "from" the import ends early, and 'm'
    // becomes a statement of its own.
    expectTrees({
        {"// nothing", ""},
        {")))", "(empty)"},
        {"if a) b", "(if a b -)"},
        {"a.\nb()", "(dot a _) (call b (args))"},
        {"a.\n  b()", "(call (dot a b) (args))"},
        {"f(a b,); f(a;", "(call f (args a b _)) (call f (args a _))"},
        {"5 = a; f() += a ? b", "(assign = _ a) (assign += _ (cond a b _))"},
        {"({ , a: })", "(object (prop a _ 0))"},
        {"`${a", "(template a (chunk) (chunk yes))"},
        {"async /* c */ function () {", "async (function _ (block) 0)"},
        {"import {a} 'm'", "(import (item - a 0) _) (str m)"},
    });
}

TEST(Parser, KeepsWhatItDoesNotUnderstandFromSwallowingTheNextFunction)
{
    // Expects exactly two statements: the text before, read as one, and Main. A text that spills
    // over its closing brace would raise the count, and a swallowed Main would lower it.
    const auto expectMain = [](const QString& before) {
        KJSParserLoose parser;
        const auto& program = *nodeAs<Block>(parser.Parse(before + "\nfunction Main() {}"));
        EXPECT_EQ(program.body().size(), 2u) << before;
        EXPECT_EQ(program.body().back()->kind, Kind::FunctionDeclaration) << before;
    };
    for (const QString members :
         {"x = 1; static y = {}; #p = () => {}; get p() { return this.#p }", "x\ny\nm() {} z",
          "static { a; } static; get = 1", "static get [a]() {} static [b]() {} async #c() {}"})
        expectMain("class A { " + members + " }");
    for (const QString body : {"a?.b?.[0]?.(c)", "a ?\?= {b: c ?? d}", "a ||= {}", "if (a > 1_000) { 10n }",
                               "/}/sd", "import.meta", "`${f({class: 1})}`", "return static", "if (a)",
                               "a; )", "try", "String.raw`C:\\users\\x`", "a = {b: c.\nd()}"})
        expectMain("function f() { " + body + " }");
    // No braces surround this one, so the comment and the line break after let must not split the
    // declaration in two.
    expectMain("let // counted\n a = 1, b;");
    expectMain("var a = 1_000.0_1, b = 0xF_F;");
}

TEST(Parser, SurvivesAnyDepth)
{
    for (const char* link : {"(",
                             "[",
                             "{",
                             ")",
                             "!",
                             "a+",
                             "a.",
                             "a=",
                             "x=>",
                             "if(a)",
                             "`${",
                             "new ",
                             "a()",
                             "a++",
                             "a?",
                             "({a:",
                             "function f(){",
                             "class a extends ",
                             "a:",
                             "yield ",
                             "a**",
                             "export "}) {
        // The function in front shows that what was parsed before the deep part is kept.
        const QString text = "function first() {}\n" + QString(link).repeated(100'000);
        KJSParserLoose parser;
        const AstNode* const root = parser.Parse(text);
        NodePath path;
        // Asks at the first of the copies. The result is not compared; the search merely has to
        // return.
        findNodeAt(root, text.indexOf('\n') + 1, &path);
        // The limit is far below the 100,000 copies, because a visitor that recurses through
        // Dispatch needs stack for each level.
        EXPECT_LT(root->height, 5000) << link;
        // at() throws on an empty vector, so a lost function fails the test instead of reading
        // past the end.
        EXPECT_EQ(functionsOf(root).at(0).name, "first") << link;
    }
}

TEST(Parser, DegradesOnlyTheConstructThatIsTooDeep)
{
    const auto many = [](const char* text) { return QString(text).repeated(5000); };
    // These bodies are complete, so the brace after them really closes f. However the deep part is
    // represented, the parser must still find its end, or g would not be a second statement.
    for (const QString& body : {many("(") + 'a' + many(")"), many("{") + many("}"), many("a + ") + 'a',
                                many("if (a) { b(); }\nelse ") + "{}", many("`${") + 'a' + many("}`")}) {
        KJSParserLoose parser;
        const auto& program = *nodeAs<Block>(parser.Parse("function f() {" + body + "} function g() {}"));
        EXPECT_EQ(program.body().size(), 2u) << body.left(20);
        EXPECT_EQ(functionsOf(&program).size(), 2u) << body.left(20);
    }
}

TEST(Parser, NeedsNoPlaceholderForRealLibraries)
{
    struct Gaps final : KJSAstVisitorBase
    {
        void Visit(const AstNode* node) override
        {
            if (node && node->isPlaceholder)
                offsets.push_back(node->start.offset);
            Dispatch(node);
        }
        std::vector<int> offsets;
    };

    for (const QString library : {"jquery", "lodash", "moment"}) {
        // The single arg fills both %1, giving /usr/share/javascript/jquery/jquery.js for the
        // first name.
        const QString text = ReadFile(QString("/usr/share/javascript/%1/%1.js").arg(library));
        // ASSERT leaves the test at once, so after a missing library the remaining ones are not
        // read.
        ASSERT_FALSE(text.isEmpty()) << library;
        KJSParserLoose parser;
        Gaps gaps;
        gaps.Visit(parser.Parse(text));
        // A hole in a list, or a comma at its end, explains one.
        for (const int offset : gaps.offsets)
            EXPECT_TRUE(text[offset - 1] == ',' || text[offset - 1] == '[') << text.mid(offset - 40, 80);
    }
}

TEST(OutmostFunctions, AreTheNamedOnesAtTheTopLevel)
{
    KJSParserLoose parser;
    // g counts although it stands in a bare block. The generator h, the function without a name
    // and i inside the if do not.
    const auto functions =
        functionsOf(parser.Parse("function f(a, [b], ...c,){ a; }\n{ async function g() { } }\n"
                                 "function* h() {} function () {} if (a) { function i() {} }"));
    ASSERT_EQ(functions.size(), 2u);
    // The pattern [b] has no single name and gets "arg" with its index, 1. The trailing comma adds
    // no parameter.
    EXPECT_EQ(functions[0].paramNames.join(' '), "a arg1 c");
    EXPECT_THAT(functions[0].paramKinds, testing::ElementsAre(0, 1, 2));
    // The body is measured by its statements, not its braces: a stands at 27 and its semicolon at
    // 28, so the end is 29.
    EXPECT_EQ(functions[0].bodyStart.offset, 27);
    EXPECT_EQ(functions[0].bodyEnd.offset, 29);
    // Line, column and offset count from 0. The first line break is at 31 and the brace at 32, so
    // the function starts at 34, with async included.
    EXPECT_EQ(functions[1].start, (Position{1, 2, 34}));
    // Without a statement in the body, its end is that of the function.
    EXPECT_EQ(functions[1].bodyEnd, functions[1].end);
}
