#include "host_test.h"
#include "support/sink.h"

#include <suite/dirs.h>
#include <suite/library.h>

#include <malloc.h>

#include <thread>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

class Engine : public HostTest
{
protected:
    // Does something when a script prints.
    Sink onOutput(const std::function<void()>& action)
    {
        return Sink(ide, [action](zutNotify& notify) {
            if (notify.id == NotifyId::OutputText)
                action();
        });
    }

    IV8Engine& engine = *GetScriptEngine(ide);
};

// The root as an engine of its own sees it, with more modules among the built-in ones: those of the
// installation cannot be made to fail.
class RootWithModules final : public IZYB
{
public:
    RootWithModules(IKJSIDE& ide, std::map<QString, QString> modules)
        : m_root(Query<IZYB>(&ide)), m_modules(std::move(modules))
    {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        const HRESULT own = AnswerQuery<IZYB>(this, iid, object);
        return own == E_NOINTERFACE ? m_root->QueryInterface(iid, object) : own;
    }
    // It outlives the engine that it is lent to.
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }

    bool ExecuteCommand(const HostCommand* command) override
    {
        const bool done = m_root->ExecuteCommand(command);
        if (command->command == HostCommandId::LoadBuiltinScripts) {
            for (const auto& [specifier, text] : m_modules)
                command->loader->RegisterModule(Utf16(text), Utf16(specifier), 0, 0);
        }
        return done;
    }
    bool Notify281(BSTR text) override { return m_root->Notify281(text); }
    bool ShowAt(const char16_t* first, const char16_t* second) override
    {
        return m_root->ShowAt(first, second);
    }
    IZYBApiService* GetApiService() override { return m_root->GetApiService(); }
    bool Notify292() override { return m_root->Notify292(); }
    bool Notify293() override { return m_root->Notify293(); }
    bool IsExecutionDisabled() override { return m_root->IsExecutionDisabled(); }

private:
    ComPtr<IZYB> m_root;
    std::map<QString, QString> m_modules;
};

// Notes the exceptions of one call into an engine project.
struct Exceptions final : IZYBExecuteHandle
{
    HRESULT OnMessage(const char16_t*) override { return S_OK; }
    void OnException(BSTR message, const V8ExceptionDetail*) override
    {
        texts.append(QStringView(message).toString());
    }

    QStringList texts;
};

class EngineWithModules : public HostTest
{
protected:
    EngineWithModules()
    {
        vrx::ksafe::KLibrary library(vrx::dirs::frameworkLibrary("tarvix"));
        const auto create = library.entryPoint<decltype(CreateV8Engine)>("CreateV8Engine");
        EXPECT_TRUE(create && SUCCEEDED(create(u"", u"", engine.put())) && engine->Attach(&root));
    }

    // What the function `Try` of the script delivers, called with the text.
    QString call(const QString& script, const QString& argument)
    {
        const UniqueV8Project project(engine->CreateProject(u"Test"));
        const int scriptId = project->Compile(Utf16(script), u"Test", &exceptions);
        EXPECT_TRUE(project->RunTopLevel(scriptId, nullptr, &exceptions));

        const UniqueBstr text(MakeBstr(argument));
        VARIANT arguments[] = {{.vt = VT_BSTR, .bstrVal = text.get()}};
        ScopedVariant result;
        ComPtr<IV8Outcome> outcome;
        if (!project->CallFunction(scriptId, u"Try", arguments, 1, &result, &exceptions)
            || FAILED(engine->WatchResult(&result, outcome.put()))
            || outcome->GetState() != OutcomeState::Fulfilled)
            return "failed";
        return BstrView(UniqueBstr(outcome->GetText()).get()).toString();
    }

    RootWithModules root{ide,
                         {{"qeljs:throws.js", "export const a = 1;\nthrow new Error('while loading');"},
                          {"qeljs:broken.js", "export const a = ;"},
                          {"qeljs:imports-missing.js", "import './nowhere.js';"},
                          {"qeljs:endless.js", "Debug.Print('begun');\nfor (;;);"}}};
    ComPtr<IV8Engine> engine;
    Exceptions exceptions;
};

TEST_F(Engine, ModulesShareTheirGlobalsUntilTheCodeChanges)
{
    IKJSProject& project =
        open({{"A", "let count = 0;\nfunction Main(a, b) { return join(a, b) + ++count; }"},
              {"B", "function join(a, b) { return a + '-' + b; }"}});
    EXPECT_EQ(run(project, "Main", {"x", "y"}), "x-y1");
    EXPECT_EQ(run(project, "Main", {"x", "y"}), "x-y2");

    codeModule(project, 1).GetDocument()->SetPlainText("function join(a, b) { return b + a; }");
    EXPECT_EQ(run(project, "Main", {"x", "y"}), "yx1");
}

TEST_F(Engine, ProjectsWithTheSameCodeShareNothing)
{
    const QString code = "var count = 0;\nfunction Main() { return ++count; }";
    IKJSProject& first = open(code);
    IKJSProject& second = open(code);
    EXPECT_EQ(run(first), "1");
    EXPECT_EQ(run(second), "1");
    EXPECT_EQ(run(first), "2");
    EXPECT_NE(first.GetScriptId(), second.GetScriptId());
}

TEST_F(Engine, AnErrorIsPlacedInItsModule)
{
    const struct
    {
        const char* code;
        const char* place;
        const char* text;
    } cases[] = {
        {"function f() {\n  throw new TypeError('boom');\n}", "B:2:3", "TypeError: boom"},
        {"function f() {\n  missing();\n}", "B:2:3", "ReferenceError: missing is not defined"},
        {"function f() {\n  let = = 1;\n}", "B:2:9", "SyntaxError"},
        {"function f() {\n  1;", "B:2:", "SyntaxError: Unexpected end of input"},
        {"function f() {\n  MsgBox();\n}", "B:2:3", "Error: Missing Arg1Prompt"},
        {"function f() {\n  eval('\\n\\n\\nnull.x');\n}", "B:2:3", "TypeError"},
        {"function f() { return f() + 1; }", "B:1:", "RangeError: Maximum call stack size exceeded"},
        {"async function f() { g(); }\nfunction g() { g(); }", "B:2:", "RangeError"},
        {"async function f() {\n  await 0;\n  throw 'late';\n}", "B:3:3", "late"},
        {"function f() {\n  Promise.reject(new Error('lost'));\n}", "B:2:18", "Error: lost"},
        {"function f() {\n  import('qeljs:nothing.js');\n}", "B:2:3",
         "Error: Failed to resolve module_specifier:qeljs:nothing.js"},
        {"function f() {\n  const p = Promise.reject(Error('x'));\n  p.catch(() => 0);\n  return p;\n}",
         "B:2:", "Error: x"},
    };
    for (const auto& [code, place, text] : cases) {
        errors.clear();
        run(open({{"A", "function Main() {\n  return f();\n}"}, {"B", code}}));
        ASSERT_EQ(errors.size(), 1) << code;
        EXPECT_THAT(errors[0].place.toStdString(), StartsWith(place)) << code;
        EXPECT_THAT(errors[0].text.toStdString(), StartsWith(text)) << code;
    }
}

// Frames in the project's script name the module and its line, also where eval() began; those of other
// scripts keep their names, and a script's own Error.prepareStackTrace writes the text.
TEST_F(Engine, AStackNamesTheModulesOfItsFrames)
{
    const QString main = "async function Main() {\n  try { await f(); } catch (e) { return e.stack; }\n}";
    const std::pair<const char*, const char*> cases[] = {
        {"function f() {\n  g();\n}\nfunction g() { throw new Error('boom'); }",
         "Error: boom\n    at g (B:4:22)\n    at f (B:2:3)\n    at Main (A:2:15)"},
        {"function f() {\n  eval('\\nnull.x');\n}",
         "TypeError: Cannot read properties of null (reading 'x')\n"
         "    at eval (eval at f (B:2:3), <anonymous>:2:6)\n    at f (B:2:3)\n    at Main (A:2:15)"},
        {"function f() { [1].map(() => { throw new RangeError(); }); }",
         "RangeError\n    at B:1:38\n    at Array.map (<anonymous>)\n    at f (B:1:20)\n    at Main "
         "(A:2:15)"},
        {"async function f() {\n  (await import('qeljs:ffi.js')).load(Symbol());\n}",
         "Error: The Type Of Arg1(path) Is Error\n    at Module.load (qeljs:ffi.js:10:25)\n    at f "
         "(B:2:34)\n"
         "    at async Main (A:2:9)"},
        {"class K {\n  constructor() { throw Object.assign(new Error('m'), {name: 'Own'}); }\n}\n"
         "function f() { new K(); }",
         "Own: m\n    at new K (B:2:39)\n    at f (B:4:16)\n    at Main (A:2:15)"},
        {"function f() { Error.prepareStackTrace = (e, sites) => 'own ' + sites.length; throw Error(); }",
         "own 2"},
        // Only places are named by module, never a name that looks like one.
        {"function f() {\n  const g = () => { throw new TypeError('t'); };\n"
         "  Object.defineProperty(g, 'name', {value: 'g (Project:1:1) Project:2:2'});\n  g();\n}",
         "TypeError: t\n    at g (Project:1:1) Project:2:2 (B:2:27)\n    at f (B:4:3)\n    at Main (A:2:15)"},
        {"function f() {\n  eval('eval(\"\\\\nnull.x\")');\n}",
         "TypeError: Cannot read properties of null (reading 'x')\n"
         "    at eval (eval at <anonymous> (eval at f (B:2:3)), <anonymous>:2:6)\n"
         "    at eval (eval at f (B:2:3), <anonymous>:1:1)\n    at f (B:2:3)\n    at Main (A:2:15)"},
        {"function f() { Error.stackTraceLimit = 0; throw new Error('none'); }", "Error: none"},
        {"function f() { throw Object.assign(new Error(''), {name: ''}); }",
         "\n    at f (B:1:36)\n    at Main (A:2:15)"},
    };
    for (const auto& [code, stack] : cases)
        EXPECT_EQ(run(open({{"A", main}, {"B", code}})), stack) << code;
}

TEST_F(EngineWithModules, AModuleThatCannotBeLoadedRejectsItsImport)
{
    const QString script =
        "async function Try(specifier) {\n"
        "  const caught = await import(specifier).catch(e => 'caught ' + e);\n"
        "  const failed = await import(specifier).then(() => 'loaded', e => 'failed ' + e);\n"
        "  try { await import(specifier); return 'loaded'; }\n"
        "  catch (e) { return [caught, failed, 'thrown ' + e].join('\\n'); }\n"
        "}";
    const std::pair<const char*, const char*> cases[] = {
        {"qeljs:nothing.js", "Error: Failed to resolve module_specifier:qeljs:nothing.js"},
        {"./missing.js", "Error: Failed to resolve module_specifier:./missing.js"},
        {"qeljs:throws.js", "Error: while loading"},
        {"qeljs:broken.js", "SyntaxError: Unexpected token ';'"},
        {"qeljs:imports-missing.js", "Error: Failed to resolve module_specifier:./nowhere.js"},
    };
    for (const auto& [specifier, reason] : cases) {
        EXPECT_EQ(call(script, specifier), QString("caught %1\nfailed %1\nthrown %1").arg(reason))
            << specifier;
        EXPECT_THAT(exceptions.texts, IsEmpty()) << specifier;
    }
    EXPECT_EQ(call("async function Try(s) { return (await import(s)).fetch.name; }", "qeljs:fetch.js"),
              "fetch");
}

TEST_F(EngineWithModules, AStopWhileAModuleLoadsIsNoRejection)
{
    const QString script =
        "async function Try(specifier) { return import(specifier).catch(() => 'caught'); }";
    std::jthread interrupter;
    const Sink starter(ide, [&](zutNotify& notify) {
        if (notify.id == NotifyId::OutputText)
            interrupter = std::jthread([&] { engine->Interrupt(); });
    });
    EXPECT_EQ(call(script, "qeljs:endless.js"), "failed");
    interrupter.join();
    EXPECT_EQ(call(script, "qeljs:nothing.js"), "caught");
    EXPECT_THAT(exceptions.texts, IsEmpty());
}

TEST_F(Engine, PromiseJobsRunWhenTheMacroHasReturned)
{
    EXPECT_EQ(runBody("Promise.resolve().then(() => Debug.Print('job'));"
                      "const late = Promise.reject(1); Debug.Print('macro');"
                      "await late.catch(() => 0); return {done: [true]};"),
              R"({"done":[true]})");
    EXPECT_THAT(output, ElementsAre("macro", "job"));
    EXPECT_EQ(runBody("await new Promise(() => {});"), "error: never settles");
}

TEST_F(Engine, ValuesCrossToTheHostAndBack)
{
    // Each is the value itself after Application.Echo().
    for (const char* value : {"undefined",
                              "null",
                              "true",
                              "false",
                              "''",
                              "'a\\0\\ud800\\ufeff'",
                              "-2147483648",
                              "2147483648",
                              "-0",
                              "0.1",
                              "NaN",
                              "-Infinity",
                              "2n ** 63n",
                              "-(2n ** 63n)",
                              "2n ** 53n",
                              "new ArrayBuffer(3)",
                              "Symbol()",
                              "() => 1",
                              "({value: 1, other: 2})",
                              "new Float64Array(1)",
                              "Application",
                              "Application.ActiveDocument",
                              "new XMLHttpRequest()"}) {
        EXPECT_EQ(runBody(QString("const v = %1; return Object.is(Application.Echo(v), v);").arg(value)),
                  "true")
            << value;
    }

    // Only a call that prints takes a BigInt that 64 bits cannot hold.
    const char* const kWideBigInt = "error: RangeError: The BigInt does not fit in 64 bits";
    const std::pair<const char*, const char*> cases[] = {
        {"typeof echo(5n)", "number"},
        {"echo([2n ** 63n])", "[9223372036854775808]"},
        {"echo([1, ['a', [null]], [], {k: 2}])", R"([1,["a",[null]],[],{"k":2}])"},
        {"echo(new Date(2024, 1, 29, 23, 59, 58, 123)) - new Date(2024, 1, 29, 23, 59, 58)", "123"},
        {"[...new Uint8Array(echo(new Uint8Array([1, 2, 255]).subarray(1)))]", "[2,255]"},
        {"echo({value: 7})", "7"},
        {"(row => echo([row, row]))([1])", "[[1],[1]]"},
        {"(a => echo((a.push(a), a)))([])", "error: TypeError: The array contains itself"},
        {"echo(new Array(4e9))", "error: RangeError: The array is too large or nested too deeply"},
        {"echo(2n ** 64n)", kWideBigInt},
        {"echo([1, -(2n ** 63n) - 1n])", kWideBigInt},
        {"echo({value: 10n ** 30n})", kWideBigInt},
        {"Application.Caption = 2n ** 64n", kWideBigInt},
        {"SLN(2n ** 65n, 1, 3)", kWideBigInt},
        {"Put('#1', 2n ** 70n, 1)", kWideBigInt},
        {"FFI.BigIntToPointer(2n ** 64n)", kWideBigInt},
        {"echo(new Date(NaN))", "error: RangeError: The date is invalid or outside the years 100 to 9999"},
        {"echo(Object.defineProperty([], 0, {get() { throw 'inner'; }}))", "error: inner"},
    };
    for (const auto& [expression, result] : cases) {
        EXPECT_EQ(runBody(QString("const echo = v => Application.Echo(v); return %1;").arg(expression)),
                  result)
            << expression;
    }
}

TEST_F(Engine, AHostsArgumentsAndTheResultHaveTheirTypes)
{
    IKJSProject& project = open("function Main(table, big, cancel, text) {\n"
                                "  cancel.value = true; text.value += '!';\n"
                                "  return [JSON.stringify(table), typeof big, 1, 1.5, 2n ** 63n, Main];\n"
                                "}");
    const SAFEARRAYBOUND bounds[] = {{2, 1}, {3, 1}};
    const UniqueSafeArray table(SafeArrayCreate(VT_I2, 2, bounds));
    std::ranges::copy(std::array{11, 21, 12, 22, 13, 23},
                      SafeArrayElements<std::int16_t>(table.get()).begin());
    VARIANT_BOOL cancel = VARIANT_FALSE;
    BSTR text = SysAllocString(u"hi");
    VARIANT arguments[] = {{.vt = VT_ARRAY | VT_I2, .parray = table.get()},
                           {.vt = VT_UI8, .ullVal = 1},
                           {.vt = VT_BYREF | VT_BOOL, .byref = &cancel},
                           {.vt = VT_BYREF | VT_BSTR, .byref = &text}};

    ScopedVariant result;
    ASSERT_EQ(project.GetFunctions()->FindByName(u"Main")->Run(arguments, 4, &result), S_OK);
    EXPECT_EQ(cancel, VARIANT_TRUE);
    EXPECT_EQ(printable(UniqueBstr(text).get()), "hi!");
    ASSERT_EQ(result.vt, VT_ARRAY | VT_VARIANT);
    const std::span items = SafeArrayElements<VARIANT>(result.parray);
    EXPECT_EQ(printable(items[0].bstrVal), "[[11,12,13],[21,22,23]]");
    EXPECT_EQ(printable(items[1].bstrVal), "bigint");
    EXPECT_THAT((std::array{items[2].vt, items[3].vt, items[4].vt}), ElementsAre(VT_I4, VT_R8, VT_UI8));
    EXPECT_TRUE(IsEngineKind(items[5].vt));
}

TEST_F(Engine, NativeNamesAndObjectsBehaveLikeTheLanguagesOwn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[Application === Application, typeof MsgBox, typeof nothing]", R"([true,"function","undefined"])"},
        {"[jsYesNo, JSMsgBoxStyle.jsYesNo, Platform.PointerSize()]", "[4,4,8]"},
        {"(Application.Caption = 12, Application.Caption + 3)", "123"},
        {"new (class extends XMLHttpRequest { state() { return this.readyState; } })().state()", "0"},
        {"await import('qeljs:ffi.js') === await import('qeljs:ffi.js')", "true"},
        {"await import('fs')", "error: Error: Failed to resolve module_specifier:fs"},
        {"Application.Name = 'x'", R"(error: Error: "Name"Readonly)"},
        {"Application.Echo(1, 2)", "error: Error: Too Many Arguments"},
        {"Application.Echo.call(Platform, 1)", "error: TypeError: Illegal invocation"},
        {"new Platform.constructor()", "error: TypeError: Illegal constructor"},
        {"XMLHttpRequest()", "error: TypeError: Constructor XMLHttpRequest requires 'new'"},
    };
    for (const auto& [expression, result] : cases)
        EXPECT_EQ(evaluate(expression), result) << expression;
    EXPECT_EQ(run("var Debug = 1; let Close = 2; function Open() { return 3; }\n"
                  "function Main() { return [Debug, Close, Open()]; }"),
              "[1,2,3]");
}

TEST_F(Engine, NativeObjectsGoWhenCollectedOrWithTheirProject)
{
    const int atStart = LiveObjectCount();
    IKJSProject& project =
        open("var kept;\n"
             "function Make() { kept = Array.from({length: 50}, () => new XMLHttpRequest()); }\n"
             "function Drop() { kept.length = 10; Debug.GC(); }");
    run(project, "Make");
    const int withAll = LiveObjectCount();
    run(project, "Drop");
    EXPECT_EQ(LiveObjectCount(), withAll - 40);
    host.close(project);
    EXPECT_EQ(LiveObjectCount(), atStart);
}

TEST_F(Engine, AMacroMayCloseItsOwnProject)
{
    IKJSProject& project = open("function Main() {\n"
                                "  const request = new XMLHttpRequest();\n"
                                "  Promise.resolve().then(() => Debug.Print('job'));\n"
                                "  try { Debug.Print('close'); } finally { for (;;); }\n"
                                "}");
    {
        const Sink closer = onOutput([&] { host.close(project); });
        EXPECT_EQ(run(project), "error: failed");
    }
    EXPECT_EQ(evaluate("1 + 1"), "2");
    EXPECT_THAT(output, ElementsAre("close"));
}

TEST_F(Engine, AMacroGoesOnWhenItsProjectStartsAnewInsideIt)
{
    IKJSProject& project =
        open("var v = 'old';\nfunction Main() { Debug.Print(); return v + Platform.PointerSize(); }");
    const Sink editor = onOutput([&] {
        codeModule(project).GetDocument()->SetPlainText("var v = 'new';\nfunction Main() { return v; }");
        EXPECT_EQ(run(project), "new");
    });
    EXPECT_EQ(run(project), "old8");
}

TEST_F(Engine, AnotherThreadStopsAnEndlessLoop)
{
    std::jthread interrupter;
    IKJSProject& project = open("function Loop() {\n"
                                "  Promise.resolve().then(() => Debug.Print('job'));\n"
                                "  Debug.Print('begun'); for (;;);\n"
                                "}\n"
                                "function Main() { return 'again'; }");
    const Sink starter = onOutput([&] { interrupter = std::jthread([&] { engine.Interrupt(); }); });
    EXPECT_EQ(run(project, "Loop"), "error: failed");
    interrupter.join();
    EXPECT_EQ(run(project), "again");
    EXPECT_THAT(output, ElementsAre("begun"));

    engine.Interrupt();
    EXPECT_EQ(evaluate("1"), "error: failed");
    EXPECT_EQ(evaluate("1"), "1");
}

TEST_F(Engine, AFullHeapDisablesExecution)
{
    EXPECT_EQ(runBody("const all = []; for (;;) try { all.push(1); } catch {}"), "error: failed");
    EXPECT_TRUE(ide.IsExecutionDisabled());
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(Engine, AHostsExceptionReachesTheScriptAsAnError)
{
    const Sink thrower = onOutput([] { throw std::logic_error("from the host"); });
    EXPECT_THAT(runBody("try { Debug.Print(); } catch (e) { return e.message; }").toStdString(),
                HasSubstr("from the host"));
}

TEST_F(Engine, AThousandProjectsLeaveNothingBehind)
{
    const auto rounds = [&](int count) {
        for (int round = 0; round < count; ++round) {
            ASSERT_EQ(runBody("globalThis.kept = [new XMLHttpRequest(), new ArrayBuffer(1e5), Application];"
                              "console.log(kept); return kept.length;"),
                      "3");
        }
        output.clear();
        engine.CollectGarbage();
    };
    const auto allocated = [] { return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd); };

    rounds(100);
    const int objects = LiveObjectCount();
    const double before = allocated();
    rounds(900);
    EXPECT_EQ(LiveObjectCount(), objects);
    // One context that stayed would keep 100 kB.
    EXPECT_LT(allocated() - before, 2e6);
}

} // namespace
