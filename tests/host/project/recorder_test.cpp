#include "project_test.h"

namespace {

class Recorder : public ProjectTest
{
protected:
    void SetUp() override { recorder.StartMacro(&project, u"Macro1", nullptr); }

    IKJSModuleCode& module() { return *project.GetMacroModule(); }
    QString body() { return TextOf(module()).section("{\n", 1).section("\n}", 0, 0); }

    IKJSRecorder& recorder = *ide.GetRecorder();
};

using Recording = ProjectTest;

} // namespace

TEST_F(Recording, StartsWithAnEmptyMacroInTheDefaultModule)
{
    IKJSModuleBase& module = *modules.AddModule(ModuleType::Code, true);
    modules.AddModule(ModuleType::Dialog, false)->SetName(u"newmacros");
    for (const char16_t* name : {u"", u"1a", u"a b", u"a\\b"})
        EXPECT_EQ(project.StartRecording(name, nullptr), E_FAIL) << printable(name);

    EXPECT_EQ(project.StartRecording(u"Größe", u"ends */ evil()"), S_OK);
    const QString macro = "/**\n * Größe Macro\n * ends * / evil()\n */\nfunction Größe()\n{\n\n}\n";
    EXPECT_EQ(TextOf(module), macro);
    EXPECT_EQ(printable(module.GetName()), "NewMacros1");
    EXPECT_EQ(module.GetWindow()->GetCursor()->blockNumber(), 6);
    EXPECT_EQ(ide.GetRecorder()->RecordStep(u"a();"), E_FAIL);

    project.StartRecording(u"Größe", nullptr);
    EXPECT_EQ(TextOf(module), macro);

    project.GetMacroModule()->GetDocument()->SetPlainText("var x = 1;");
    project.StartRecording(u"Next", nullptr);
    EXPECT_EQ(TextOf(module), "var x = 1;\n/**\n * Next Macro\n */\nfunction Next()\n{\n\n}\n");
}

TEST_F(Recording, RefusesANameThatCannotDeclareAFunction)
{
    IKJSRecorder& recorder = *ide.GetRecorder();
    for (const char16_t* name : {u"my macro", static_cast<const char16_t*>(nullptr), u"", u"1a", u"if",
                                 u"class", u"\\q", u"\\u0069f", u"\\u00"}) {
        EXPECT_EQ(recorder.StartMacro(&project, name, nullptr), E_INVALIDARG) << printable(name);
        EXPECT_EQ(recorder.RecordStep(u"a();"), E_FAIL) << printable(name);
    }
    EXPECT_EQ(project.StartRecording(u"if", nullptr), E_FAIL);
    EXPECT_EQ(modules.GetCount(), 0);

    // Words that only strict code reserves still name a function.
    EXPECT_EQ(recorder.StartMacro(&project, u"async", nullptr), S_OK);
    recorder.RecordStep(u"return 1;");
    EXPECT_EQ(run(project, "async"), "1");
}

TEST_F(Recording, TakesEveryNameThatATopLevelFunctionCanTakeInTheEngine)
{
    // The global object's own properties that no declaration can replace, as the engine has them, but for
    // the one that Main's own declaration makes.
    QStringList fixed = run("function Main() { return Object.getOwnPropertyNames(globalThis).filter("
                            "name => !Object.getOwnPropertyDescriptor(globalThis, name).configurable)"
                            ".join(' '); }")
                            .split(' ');
    EXPECT_EQ(fixed.removeAll("Main"), 1);
    EXPECT_THAT(fixed, testing::Contains("NaN"));

    IKJSRecorder& recorder = *ide.GetRecorder();
    const QStringList accepted = {"nan",   "NaN1",   "_NaN",       "infinity",   "Infinity_", "Undefined",
                                  "undef", "eval",   "arguments",  "globalThis", "Object",    "let",
                                  "yield", "static", "implements", "Main"};
    for (const QString& name : accepted) {
        EXPECT_EQ(recorder.StartMacro(&project, Utf16(name), nullptr), S_OK) << name;
        recorder.RecordStep(u"return 1;");
    }
    recorder.Stop();

    const QString text = TextOf(*project.GetMacroModule());
    for (const QString& name : fixed + QStringList{"\\u004eaN", "if", "enum", "null", "true", "this"}) {
        EXPECT_EQ(recorder.StartMacro(&project, Utf16(name), nullptr), E_INVALIDARG) << name;
        EXPECT_EQ(TextOf(*project.GetMacroModule()), text) << name;
    }
    for (const QString& name : accepted)
        EXPECT_EQ(run(project, name), "1") << name;
}

// A function cannot share its name with a let, const or class of the top level, in any module: the whole
// project's script would not compile.
TEST_F(Recording, RefusesANameThatATopLevelDeclarationHolds)
{
    // The diagnostic would refuse a pattern at the top level, which the engine takes.
    IKZYBSettings& settings = *ide.GetSettings();
    const bool diagnosed = settings.GetDisallowInvalidExpressionInGlobal();
    settings.SetDisallowInvalidExpressionInGlobal(false);
    IKJSModuleCode& code = *Query<IKJSModuleCode>(modules.AddModule(ModuleType::Code, true));
    code.GetDocument()->SetPlainText(
        "let Taken = 1;\n"
        "const {Short, key: Renamed, deep: [Deep, ...Rest], Defaulted = 2} = {deep: []};\n"
        "class Klass {}\n"
        "{ let Inner = 1; }\n"
        "function Main() { return Taken; }\n");
    IKJSRecorder& recorder = *ide.GetRecorder();
    for (const QString& name : QStringList{"Inner", "key", "deep"}) {
        EXPECT_EQ(recorder.StartMacro(&project, Utf16(name), nullptr), S_OK) << name;
        recorder.RecordStep(u"return 1;");
    }
    recorder.Stop();

    const QString text = TextOf(*project.GetMacroModule());
    for (const QString& name :
         QStringList{"Taken", "Short", "Renamed", "Deep", "Rest", "Defaulted", "Klass", "\\u0054aken"}) {
        EXPECT_EQ(recorder.StartMacro(&project, Utf16(name), nullptr), E_INVALIDARG) << name;
        EXPECT_EQ(project.StartRecording(Utf16(name), nullptr), E_FAIL) << name;
        EXPECT_EQ(TextOf(*project.GetMacroModule()), text) << name;
    }
    for (const QString& name : QStringList{"Inner", "key", "deep", "Main"})
        EXPECT_EQ(run(project, name), "1") << name;
    settings.SetDisallowInvalidExpressionInGlobal(diagnosed);
}

// A name that a function or a var holds, in any module and however it is spelt, would hide a macro or be
// hidden by it; a name that the engine declares is found and run as it was recorded.
TEST_F(Recording, NeverHidesAMacroThatRanBefore)
{
    // The diagnostic would refuse statements at the top level, which the engine takes.
    IKZYBSettings& settings = *ide.GetSettings();
    const bool diagnosed = settings.GetDisallowInvalidExpressionInGlobal();
    settings.SetDisallowInvalidExpressionInGlobal(false);
    addModule("function Main() { return Probe() + Held; }");
    addModule("function Probe() { return 2; }\n"
              "var Held = 3, [Unpacked] = [0];\n"
              "if (Held) { var InBlock = 1; function InIf() { return 4; } }\n"
              "for (var Counter = 0; Counter < 1; Counter++) { try {} catch { var Caught; } }\n"
              "function inner() { var Local; function Nested() {} }\n");
    IKJSRecorder& recorder = *ide.GetRecorder();
    const QString text = TextOf(*project.GetMacroModule());
    for (const QString& name :
         QStringList{"Probe", "\\u0050robe", "Held", "Unpacked", "InBlock", "InIf", "Counter", "Caught"}) {
        EXPECT_EQ(recorder.StartMacro(&project, Utf16(name), nullptr), E_INVALIDARG) << name;
        EXPECT_EQ(TextOf(*project.GetMacroModule()), text) << name;
        if (!name.endsWith("robe")) {
            EXPECT_EQ(project.StartRecording(Utf16(name), nullptr), E_FAIL) << name;
        }
    }
    EXPECT_EQ(run(project), "5");

    // Each is found by the name that it was recorded under, and runs; so do those recorded after it.
    const QStringList taken = {"Local", "Nested", "await", "\\u0061bc", "yield", "Later"};
    for (const QString& name : taken) {
        ASSERT_EQ(recorder.StartMacro(&project, Utf16(name), Utf16("about " + name)), S_OK) << name;
        recorder.RecordStep(Utf16("return '" + name.right(3) + "';"));
        recorder.Stop();
    }
    for (const QString& name : taken) {
        IKJSFunction* const function = project.GetFunctions()->FindByName(Utf16(name));
        ASSERT_NE(function, nullptr) << name;
        EXPECT_EQ(run(*function), name.right(3)) << name;
        EXPECT_EQ(printable(project.GetFunctionDescription(function)), "about " + name) << name;
    }
    EXPECT_EQ(run(project), "5");
    settings.SetDisallowInvalidExpressionInGlobal(diagnosed);

    // A form's name is a global name of the code too.
    modules.AddModule(ModuleType::Dialog, false);
    addModule("function Shown() { return typeof UserForm1; }");
    const QString shown = run(project, "Shown");
    EXPECT_EQ(recorder.StartMacro(&project, u"UserForm1", nullptr), E_INVALIDARG);
    recorder.RecordStep(u"return 'recorded';");
    recorder.Stop();
    EXPECT_EQ(run(project, "Shown"), shown);
}

TEST_F(Recorder, TakesBackContinuationsAndSteps)
{
    recorder.RecordStep(u"a();\n\nb();");
    EXPECT_EQ(recorder.UndoLastStep(), E_ACCESSDENIED);
    recorder.RecordContinuation(u"c();\nd();");
    EXPECT_EQ(body(), "a();\nb();\nc();\nd();\n");

    EXPECT_EQ(recorder.UndoLastStep(), S_OK);
    recorder.RecordStep(u"e();");
    recorder.RecordContinuation(u"f();");
    EXPECT_EQ(body(), "a();\nb();\ne();\nf();\n");

    // What writes nothing is neither a step nor the latest statement.
    EXPECT_EQ(recorder.RecordContinuation(u"\n"), S_FALSE);
    EXPECT_EQ(recorder.UndoLastStep(), S_OK);
    EXPECT_EQ(body(), "a();\nb();\ne();\n");
    for (const char16_t* nothing : {u"", u"\n\n", static_cast<const char16_t*>(nullptr)})
        EXPECT_EQ(recorder.RecordStep(nothing), S_FALSE);
    recorder.UndoSteps(1);
    EXPECT_EQ(body(), "a();\nb();\n");
}

TEST_F(Recorder, RemembersNineSteps)
{
    for (int step = 0; step < 11; ++step)
        recorder.RecordStep(Utf16(QString::number(step)));
    recorder.UndoSteps(20);
    recorder.UndoSteps(20);
    EXPECT_EQ(body(), "0\n1\n");
}

TEST_F(Recorder, NeverTakesBackWhatIsNotItsOwn)
{
    recorder.RecordStep(u"a();");
    module().InsertTextAtLine(0, "// mine");
    recorder.UndoSteps(1);
    EXPECT_EQ(body(), "a();\n");

    recorder.RecordStep(u"b();");
    module().GetDocument()->Undo();
    recorder.UndoSteps(1);
    EXPECT_EQ(module().GetLinesText(0, 1), "// mine");
}

TEST_F(Recorder, SurvivesTheRemovalOfItsLineAndOfItsModule)
{
    module().DeleteLines(5, 1);
    EXPECT_EQ(recorder.RecordStep(u"a();"), S_OK);
    EXPECT_EQ(body(), "a();");

    module().Delete();
    EXPECT_EQ(recorder.RecordStep(u"b();"), E_FAIL);
    EXPECT_EQ(recorder.UndoSteps(1), E_ACCESSDENIED);
}

// A word that is a keyword only elsewhere names a var of a script, alone or in a pattern, and holds it as
// much as any other name does.
TEST_F(Recording, RefusesANameThatAVarOfAContextualKeywordHolds)
{
    IKZYBSettings& settings = *ide.GetSettings();
    const bool diagnosed = settings.GetDisallowInvalidExpressionInGlobal();
    settings.SetDisallowInvalidExpressionInGlobal(false);
    const std::pair<QString, QString> declarations[] = {
        {"await", "var [await] = ['await'];"},
        {"yield", "var {yield} = {yield: 'yield'};"},
        {"let", "var [let] = ['let'];"},
        {"static", "for (var [static] = ['static']; false;);"},
        {"async", "var {key: async} = {key: 'async'};"},
        {"implements", "var a, implements = 'implements';"},
    };
    QStringList words;
    for (const auto& [word, declaration] : declarations) {
        addModule(declaration);
        words += word;
    }
    addModule("function Main() { return [" + words.join(", ") + "].join(' '); }\n");
    const QString values = words.join(' ');
    ASSERT_EQ(run(project), values);

    IKJSRecorder& recorder = *ide.GetRecorder();
    for (const QString& word : words) {
        EXPECT_EQ(recorder.StartMacro(&project, Utf16(word), nullptr), E_INVALIDARG) << word.toStdString();
        recorder.Stop();
    }
    EXPECT_EQ(run(project), values);
    settings.SetDisallowInvalidExpressionInGlobal(diagnosed);
}
