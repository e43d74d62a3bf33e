#include "command_test.h"
#include "form_test.h"

namespace {

// In a source, "^" marks the cursor. The project has a form, and a second module.
class Assist : public FormTest
{
protected:
    Assist()
    {
        openForm("<form><control kind='Frame' name='Frame1'><control kind='ListBox' "
                 "name='List1'/></control></form>",
                 "var sharedCount = 1; function sharedText() { return 'a'; }");
        module = &addModule(*project, {"Typed", {}});
    }

    IKJSCodeAnalyzer& analyzer() { return *project->GetCodeAnalyzer(); }

    int type(QString source)
    {
        const int position = source.indexOf('^');
        module->GetDocument()->SetPlainText(source.remove('^'));
        return position;
    }

    CompletionList list(const QString& source,
                        int flags = CompletionFlag::Members | CompletionFlag::ValueHints)
    {
        int position = type(source);
        QString prefix;
        CompletionList found;
        analyzer().GetMemberList(module, &position, &prefix, &found, flags);
        return found;
    }

    static QString sorted(QStringList names)
    {
        names.sort();
        return names.join(' ');
    }

    void expectNames(const Cases& cases)
    {
        for (const auto& [source, expected] : cases)
            EXPECT_EQ(sorted(list(source).keys()), expected) << source.right(100);
    }

    void expectInfo(QuickInfoMode mode, const Cases& cases)
    {
        for (const auto& [source, expected] : cases)
            EXPECT_EQ(analyzer().GetQuickInfo(module, type(source), mode), expected) << source.right(100);
    }

    IKJSModuleCode* module = nullptr;
};

using AssistCommand = CommandTest;

// Modules that use each other's names. The edits add to one module at a time, as typing does.
class Typing : public HostTest
{
protected:
    const std::vector<Source> sources = {
        {"A", "var shared = {count: 1};\nfunction make(a) { return {a: a, self: shared}; }\n"},
        {"B", "shared.extra = make(1);\nvar fromB = shared.extra.self;\n"},
        {"C", "var mine = {own: 1};\nmine.own.\n"},
    };

    // What completion and quick information give at every place after a dot or in a word.
    static QString answers(IKJSProject& project, IKJSModuleCode& module)
    {
        const QString text = module.GetDocument()->ToPlainText();
        QString all;
        for (int place = 0; place <= text.size(); ++place) {
            if (place > 0 && text[place - 1] != '.' && !text[place - 1].isLetter())
                continue;
            int position = place;
            QString prefix;
            CompletionList list;
            project.GetCodeAnalyzer()->GetMemberList(&module, &position, &prefix, &list,
                                                     CompletionFlag::Members);
            QStringList names = list.keys();
            names.sort();
            all +=
                QString("%1 %2 %3 | %4\n")
                    .arg(place)
                    .arg(names.join(' '))
                    .arg(project.GetCodeAnalyzer()->GetQuickInfo(&module, place, QuickInfoMode::Info))
                    .arg(project.GetCodeAnalyzer()->GetQuickInfo(&module, place, QuickInfoMode::Signature));
        }
        return all;
    }
};

} // namespace

TEST_F(Assist, CompletesTheNamesInScope)
{
    expectNames({
        {"function f(zeta) { ZE^; var zebra; { let zenith; } } function g(zero) {}", "zebra zeta"},
        {"try {} catch (zone) { zo^ }", "zone"},
        {"for (let zi = 0;;) {} for (let zj of a) {} var {za, b: zb, ...zc} = o; z^", "za zb zc zj"},
        {"shared^", "sharedCount sharedText"},
        {"typ^", "TypeError typeof"},
        {"'shared^'", ""},
        {"a = ^", ""},
    });
    EXPECT_EQ(list("sharedT^"), (CompletionList{{"sharedText", TypeFlag::Function}}));
    EXPECT_EQ(list("eval^").value("eval"), TypeFlag::ReservedWord);
}

TEST_F(Assist, CompletesMembers)
{
    const QString classes = "class A { constructor() { this.xa = 1; } xm() { this.xb = 2; return this; } "
                            "static xs() {} } class B extends A { constructor() { super(); } xn() {} } ";
    expectNames({
        {"var p = {xa: 1}, o = {__proto__: p, ...{xb: 1}, xc() { this.xd = 1; }}; o.xe = 1; o.x^",
         "xa xb xc xd xe"},
        {classes + "new B().x^", "xa xb xm xn"},
        {classes + "new A().xm().x^", "xa xb xm"},
        {classes + "A.x^", "xs"},
        {"class A { f() { this.x^ } constructor() { this.xa = 1; } }", "xa"},
        {"var p = new P(); function P() { this.xa = 1; } P.prototype.xb = 1; p.x^", "xa xb"},
        {"sharedText().split().fl^", "flat flatMap"},
        {"var a = [], b = []; a.xa = 1; b.x^", ""},
        {"new Map().set().siz^", "size"},
        {"new Date().getUTCM^", "getUTCMilliseconds getUTCMinutes getUTCMonth"},
        {"String.prototype.xa = 1; ''.x^", "xa"},
        {"''.x^", ""},
        {"Application.ActiveDocument.N^", "Name"},
        {"Platform.Poi^", "PointerSize"},
        {"Form1.Frame1.List1.AddI^", "AddItem"},
    });
    EXPECT_TRUE(list("function f() {\n    Math.^\n    g();\n}").contains("floor"));
}

TEST_F(Assist, OffersTheConstantsOfAnExpectedEnumeration)
{
    // Also while the ")" is still to be typed.
    for (const char* source : {"MsgBox('a', ^)", "MsgBox('a', js^, 'b')", "MsgBox('a', ^", "MsgBox('a',^",
                               "function f() {\n    MsgBox('a', js^\n}"})
        EXPECT_EQ(list(source, CompletionFlag::ValueHints).value("jsYesNo"), TypeFlag::Number) << source;
    EXPECT_TRUE(
        list("var answer = MsgBox('a'); answer = ^", CompletionFlag::ValueHints).contains("jsResultYes"));
    EXPECT_TRUE(list("MsgBox(^)", CompletionFlag::ValueHints).isEmpty());
}

TEST_F(Assist, DescribesANameByItsTypes)
{
    expectInfo(QuickInfoMode::Info,
               {
                   {"var a = 'a'; a = 1; a = 2; ^a", "a : number|string"},
                   {"function f(a) { a^; }", "a : ?"},
                   {"var a = !1; a = 1 < 2; a^", "a : boolean"},
                   {"var o = {a: 1, b: /r/}, {a: c} = o; c^", "c : number"},
                   {"var o = {a: 1, b: /r/}; o.b^", "b : ?"},
                   {"class P { constructor() { this.a = 1; } } var p = new P(); p^", "p : P"},
                   {"class E {} function f() { return 1; } f^", "f : fn() As number"},
                   {"var f = x => `t`; f^", "f : fn(x : ?) As string"},
                   {"function f() { return f; } f^", "f : fn() As fn() As fn"},
                   {"Application.Name = 1; Application.Na^me", "Name : string"},
                   {"unknown^", ""},
               });
}

TEST_F(Assist, MarksTheCurrentParameter)
{
    const QString f = "function f(a, b, c) {} ";
    const QString second = "f(a : ?, <b>b : ?</b>, c : ?)";
    expectInfo(QuickInfoMode::Signature,
               {
                   {f + "f(^)", "f(<b>a : ?</b>, b : ?, c : ?)"},
                   {f + "f(a^, b)", "f(<b>a : ?</b>, b : ?, c : ?)"},
                   {f + "f(a, ^bc)", second},
                   {f + "f(a,^)", second},
                   {f + "f(a, [1, 2, ^3])", second},
                   {f + "f(a,^", second},
                   {f + "f(a, ^", second},
                   {f + "function g() {\n    f(a, b^\n}", second},
                   {f + "function g() {\n    f(a, b, \t^\n}", "f(a : ?, b : ?, <b>c : ?</b>)"},
                   {f + "f(a)  ^", ""},
                   {f + "f(a)^", "f(a : ?, b : ?, c : ?)"},
                   {f + "f^(a, b); g(1, 2, 3)", "f(<b>a : ?</b>, b : ?, c : ?)"},
                   {f + "^f(a)", ""},
                   {"parseInt('1', ^)", "parseInt(text : string, <b><i>radix : number</i></b>) As number"},
               });
}

// A default value, a pattern or "..." leaves the parameter in its place: a name stays a name, a pattern is
// named as in the function list.
TEST_F(Assist, KeepsEveryParameterInItsPlace)
{
    const QString functions = "function E(a, b = 2, c) { return b; } function F(a, [b, c], {d}, ...e) {} "
                              "var G = (a, b = 2, ...c) => 1; var o = {m(a = 1, b) {}}; "
                              "class K { constructor({a}, b) {} n(x, ...y) {} } ";
    expectInfo(QuickInfoMode::Info, {
                                        {functions + "E^", "E : fn(a : ?, b : ?, c : ?)"},
                                        {functions + "F^", "F : fn(a : ?, arg1 : ?, arg2 : ?, ...e : ?)"},
                                        {functions + "G^", "G : fn(a : ?, b : ?, ...c : ?) As number"},
                                        {functions + "K^", "K : fn(arg0 : ?, b : ?)"},
                                        {"function E(a, b = 2) { b^; }", "b : ?"},
                                        {"function E(a, ...r) { r^; }", "r : ?"},
                                    });
    expectInfo(QuickInfoMode::Signature,
               {
                   {functions + "E(1, ^)", "E(a : ?, <b>b : ?</b>, c : ?)"},
                   {functions + "E(1, 2, ^)", "E(a : ?, b : ?, <b>c : ?</b>)"},
                   {functions + "F(1, [], ^)", "F(a : ?, arg1 : ?, <b>arg2 : ?</b>, ...e : ?)"},
                   {functions + "F(1, [], {}, ^)", "F(a : ?, arg1 : ?, arg2 : ?, <b>...e : ?</b>)"},
                   {functions + "G(1, ^)", "(a : ?, <b>b : ?</b>, ...c : ?) As number"},
                   {functions + "o.m(1, ^)", "(a : ?, <b>b : ?</b>)"},
                   {functions + "new K().n(1, ^)", "(x : ?, <b>...y : ?</b>)"},
                   {"function T(a, ) {} T(^)", "T(<b>a : ?</b>)"},
               });
}

TEST_F(Assist, AnswersTheOtherRequests)
{
    QSet<QString> names;
    EXPECT_TRUE(analyzer().GetScopeNames(module, type("function f(a) { var b; { let c, d; a^; } }"), &names));
    EXPECT_EQ(sorted(names.values()), "c d");
    EXPECT_TRUE(analyzer().GetScopeNames(module, type("var a^;"), &names));
    EXPECT_EQ(sorted(names.values()), "Evaluate Form1 a sharedCount sharedText");
    EXPECT_EQ(analyzer().GetExpressionTextAt(module, type("x = a.b^c.d;")), "a.bc");
    const int end = type("f(a, ^");
    for (const int outside : {-1, end + 1})
        for (const QuickInfoMode mode : {QuickInfoMode::Info, QuickInfoMode::Signature})
            EXPECT_EQ(analyzer().GetQuickInfo(module, outside, mode), "") << outside;

    const QString source = "1 + sharedC";
    const auto listAt = [&](int& position) {
        QString prefix;
        CompletionList found;
        analyzer().GetCompletionList(&source, &position, &prefix, &found, CompletionFlag::Members);
        return prefix + ':' + sorted(found.keys());
    };
    int position = source.size();
    EXPECT_EQ(listAt(position), "sharedC:sharedCount");
    EXPECT_EQ(position, 4);
    EXPECT_EQ(listAt(position = -1), ":");
    // Past the end is at the end.
    position = source.size() + 1;
    EXPECT_EQ(listAt(position), "sharedC:sharedCount");
    EXPECT_EQ(position, 4);

    codeModule(*project, 1).Delete();
    position = source.size();
    EXPECT_EQ(listAt(position), "sharedC:");
    EXPECT_FALSE(analyzer().GetScopeNames(nullptr, 0, &names));
}

// The names that the innermost scope around the cursor declares itself.
TEST_F(Assist, GivesTheNamesOfTheInnermostScope)
{
    const Case cases[] = {
        {"function f() { if (1) { let inner = 1; var hoisted = 2; ^ } }", "inner"},
        {"if (1) { let inner = 1; var hoisted = 2; ^ }", "inner"},
        {"if (1) { let inner = 1; ^var hoisted = 2; }", "inner"},
        {"if (1) { class K {} function g() {} ^}", "K g"},
        {"function f(a) { var b; let c; ^ }", "a b c"},
        {"function f(a) { var b; if (1) { var c; } ^ }", "a b c"},
        {"function f(a) { return (x) => { let y; ^ }; }", "x y"},
        {"var a = 1; let b = 2; function g() { }\n^", "Evaluate Form1 a b g sharedCount sharedText"},
        {"^\nvar a = 1;", "Evaluate Form1 a sharedCount sharedText"},
        {"var a = 1; if (1) { var c; } ^", "Evaluate Form1 a c sharedCount sharedText"},
    };
    for (const auto& [source, expected] : cases) {
        QSet<QString> names;
        EXPECT_TRUE(analyzer().GetScopeNames(module, type(source), &names)) << source;
        EXPECT_EQ(sorted(names.values()), expected) << source;
    }
}

TEST_F(Assist, EndsOnCyclesAndLongChains)
{
    QString chain = "class C0 { xa() {} }";
    for (int index = 0; index < 100'000; ++index)
        chain += QString("class C%1 extends C%2 {}").arg(index + 1).arg(index);
    expectNames({
        {"var a = {xa: 1}, b = {xb: 1};" + QString("a = a; a = b; b = a;").repeated(100) + "a.x^", "xa xb"},
        {"class A extends A { xa() {} } new A().x^", "xa"},
        {"var a = {xa: 1}; a.xb = a; a.xb.xb = a.xb; a.xb.xb.x^", "xa xb"},
        {"var " + QString(200, '[') + "xa" + QString(200, ']') + "; xa^", "xa"},
        {chain + "new C100000().x^", "xa"},
    });
}

// Nothing that the engine has is missing, and nothing is made up.
TEST_F(Assist, KnowsTheStandardLibraryAsTheEngineDoes)
{
    const QStringList globals =
        QString(
            "Object Function Array String Number Boolean Symbol RegExp Math JSON Date Error AggregateError "
            "TypeError RangeError Map Set WeakMap WeakSet WeakRef Promise Reflect Proxy BigInt ArrayBuffer "
            "DataView Uint8Array Float64Array BigInt64Array")
            .split(' ');
    const QStringList notCompared = {"stack", "errors", "lastIndex", "prototype", "__proto__"};
    for (const QString& global : globals) {
        for (const QString& object : {global, global + ".prototype"}) {
            const QString reachable = script(
                "var names = []; for (var o = " + object
                + "; o; o = Object.getPrototypeOf(o))"
                  "names.push(...Object.getOwnPropertyNames(o));"
                  "names.filter(name => !/^(__\\w+etter__|arguments|caller|\\$\\D)$/.test(name)).join(' ')");
            if (reachable.isEmpty())
                continue;
            const QStringList real = reachable.split(' ') + notCompared;
            const QStringList known = list("function f() { " + object + ".^ }").keys() + notCompared;
            const QSet<QString> realNames(real.begin(), real.end());
            const QSet<QString> knownNames(known.begin(), known.end());
            EXPECT_EQ(sorted((realNames - knownNames).values()), "") << "missing in " << object;
            EXPECT_EQ(sorted((knownNames - realNames).values()), "") << "made up in " << object;
            type("");
        }
    }
}

TEST_F(AssistCommand, PrintsWhatAnEditorWouldShow)
{
    folder.write("M.js", "function add(a, b) { return 1; }\nfunction Main() { Math.SQ; add(1, 2); }");
    EXPECT_THAT(zodar("complete M.js --at M:2:26"),
                Prints("SQRT1_2\tnumber\nSQRT2\tnumber\nsqrt\tfunction\n"));
    EXPECT_THAT(zodar("info M.js --at M:2:29"), Prints("add : fn(a : ?, b : ?) As number\n"));
    EXPECT_THAT(zodar("signature M.js --at M:2:35"), Prints("add(a : ?, *b : ?*) As number\n"));
    EXPECT_THAT(zodar("signature M.js --at M:2:40"), Prints(""));
    for (const QString place : {"M:2", "Other:1:1", "M:0:1", "M:3:1", "M:2:0", "M:2:41", "M:99999999999:1"})
        EXPECT_THAT(zodar("info M.js --at " + place), FailsWith(2, "error")) << place;
}

// A terminal shows the analyser's marks as bold and italic; elsewhere the current parameter is between
// asterisks.
TEST_F(AssistCommand, ShowsTheCurrentParameterWithoutMarkup)
{
    folder.write("M.js", "function Main() { parseInt('1', 2); }");
    EXPECT_THAT(zodar("signature M.js --at M:1:34"),
                Prints("parseInt(text : string, *radix : number*) As number\n"));
    EXPECT_EQ(RunZodarOnTerminal({"signature", "M.js", "--at", "M:1:34"}, folder.path()).out,
              "parseInt(text : string, \33[1m\33[3mradix : number\33[23m\33[22m) As number\n");
}

// After each edit the project that keeps its analysis answers as one whose every module has just changed.
TEST_F(Typing, AnswersAsAProjectAnalysedAfresh)
{
    const std::pair<int, QString> edits[] = {
        {2, "mine.more = shared;\nmine."},
        {2, "var later = make('x');\nlater.a."},
        {1, "shared.late = 2;\n"},
        {0, "shared.count = 'x';\n"},
        {2, "function g(p, q) { return mine; }\ng(1, "},
        {1, "var mine = 1;\n"},
    };
    IKJSProject& typed = open(sources);
    IKJSProject& fresh = open(sources);
    answers(typed, codeModule(typed, 2));
    for (const auto& [index, text] : edits) {
        IKJSModuleCode& module = codeModule(typed, index);
        KTextCursor(module.GetDocument(), module.GetDocument()->ToPlainText().size()).insertText(text);
        for (int each = 0; each < static_cast<int>(sources.size()); ++each)
            codeModule(fresh, each)
                .GetDocument()
                ->SetPlainText(codeModule(typed, each).GetDocument()->ToPlainText());
        for (int each = 0; each < static_cast<int>(sources.size()); ++each)
            EXPECT_EQ(answers(typed, codeModule(typed, each)), answers(fresh, codeModule(fresh, each)))
                << "module " << each << " after " << text;
    }
}
