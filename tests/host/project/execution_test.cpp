/*
 * Runs script functions in a project and checks what comes back: results, errors, notifications
 * and the state that is left. Most tests fill modules with small scripts whose return value shows
 * which code ran and how often. Others watch the notifications through a sink, which may act on
 * the project in the middle of a run. Modules of one project share their global names, and several
 * tests rest on that.
 */
#include "project_test.h"

namespace {

using Execution = ProjectTest;

// Converts the variant in place, so the caller's variant holds the string afterwards and whoever
// owns it frees that instead of the old value.
QString textOf(VARIANT& value)
{
    VariantChangeType(&value, &value, VT_BSTR);
    return BstrView(value.bstrVal).toString();
}

VARIANT number(int value)
{
    VARIANT variant{VT_I4};
    variant.lVal = value;
    return variant;
}

} // namespace

// The result joins a counter to the type of a function in the other module, so it shows both
// whether the top level ran again and whether that module still counts. On the first run, 1 +
// "function" gives "1function".
TEST_F(Execution, RunsTheTopLevelAgainOnlyAfterAChange)
{
    IKJSModuleCode& module = addModule("var runs = 0;\nfunction Count() { return ++runs + typeof Gone; }");
    IKJSModuleCode& other = addModule("function Gone() {}");
    EXPECT_EQ(run(project, "Count"), "1function");
    // The counter goes on to 2, so `var runs = 0` was not executed a second time.
    EXPECT_EQ(run(project, "Count"), "2function");

    // Even a comment counts as a change: the top level runs again, sets the counter to 0, and the
    // next call gives 1.
    module.InsertTextAtLine(0, "// edited");
    EXPECT_EQ(run(project, "Count"), "1function");
    other.Delete();
    // Deleting the other module must also remove what it had declared. The typeof operator gives
    // "undefined" for an unknown name instead of throwing, so the run itself succeeds.
    EXPECT_EQ(run(project, "Count"), "1undefined");
}

TEST_F(Execution, SendsAnExceptionToTheWindowOfItsModule)
{
    // Three lines and a dialog come before the failing module. The line reported must be counted
    // within the module that threw, not across all of them.
    addModule("// three\n// lines\n// before");
    modules.AddModule(ModuleType::Dialog, false);
    IKZybModuleWindow& window = *addModule("function Main() {\n  throw new Error('boom');\n}").GetWindow();
    // Hidden beforehand, so that the window can only be visible later because the exception
    // brought it up.
    window.SetVisibleSilently(false);
    std::vector<int> lines;
    const Sink editor(window, [&](zutNotify& notify) {
        if (notify.id == NotifyId::ScriptException)
            lines.push_back(NotifyCast<NotifyId::ScriptException>(notify).arg2->lineNumber);
    });

    EXPECT_EQ(function(u"Main")->Run(nullptr, 0, nullptr), E_FAIL);
    EXPECT_TRUE(window.IsVisible());
    // With handlers blocked the run still fails, but the sink must hear nothing, so the list keeps
    // its single entry. That entry is 1, since the throw is on the second line and lines count
    // from 0.
    ide.SetHandlersBlocked(1);
    EXPECT_EQ(function(u"Main")->Run(nullptr, 0, nullptr), E_FAIL);
    EXPECT_THAT(lines, ElementsAre(1));
}

// Three modules declare the same global name, and the last declaration wins. Running either of the
// earlier two must not silently run the third, so it fails with an error that names both places.
TEST_F(Execution, RunsThePickedFunctionOrNamesTheOneThatTakesItsName)
{
    IKJSModuleCode* const declaring[] = {
        &addModule("function Report() { return 'first'; }"),
        &addModule("// second\n  function Report() { return 'second'; }"),
        &addModule("function Other() {}\nfunction Report() { return 'third'; }"),
    };
    // Places are given as module, line and column, counted from 1. The second Report follows a
    // comment line and two spaces, hence Module2:2:3.
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "error: The Report at Module1:1 cannot run: the one at Module3:2 takes its name", "Module1:1:1"},
        {1, "error: The Report at Module2:2 cannot run: the one at Module3:2 takes its name", "Module2:2:3"},
        {2, "third", nullptr},
    };
    for (const auto& [module, result, place] : cases) {
        // The list gathers errors across runs, so it is emptied to leave only those of this case.
        errors.clear();
        // Picked by its position in the text, because a lookup by name finds only the first
        // function of that name in the project.
        IKJSFunction& picked = *declaring[module]->GetFunctions()->FindByPosition(
            TextOf(*declaring[module]).indexOf("function Report"));
        EXPECT_EQ(run(picked), result) << module;
        QStringList places;
        for (const Error& error : errors)
            places.append(error.place);
        EXPECT_EQ(places, place ? QStringList(place) : QStringList()) << module;
    }
    EXPECT_EQ(run(project, "Other"), "undefined");
}

// The missing operand is a syntax error. Preparing a run afterwards must not gloss over the failed
// compile, and no script id may be left.
TEST_F(Execution, KeepsFailingAfterAFailedCompile)
{
    addModule("function Main() { return 1 +; }");
    EXPECT_EQ(project.Compile(), E_FAIL);
    EXPECT_EQ(project.GetState(), ProjectState::Failed);
    EXPECT_EQ(project.PrepareExecution(), E_FAIL);
    EXPECT_EQ(project.GetScriptId(), 0);
}

TEST_F(Execution, IsRefusedByTheRootAndThenByTheDocument)
{
    // A document that differs from an ordinary one only in its answer about running, where 1 means
    // no.
    struct Forbidding : KHostDocument
    {
        using KHostDocument::KHostDocument;
        int QueryRunPermission() override { return 1; }
    };
    addModule("function Main() {}");
    IKJSProject& forbidden = *host.application().OpenDocument(
        nubo::KComObject<Forbidding>::Create("Untrusted", SaveProject(project)), DocumentEvent::Opened);
    IKJSFunction& macro = *forbidden.GetFunctions()->GetItem(0);
    // RunBegins is listened for only to show that it never comes.
    Heard heard(ide, {NotifyId::ExecutionDisabled, NotifyId::RunRefusedByDocument, NotifyId::RunBegins});

    // Both would refuse now, but only the first is heard. Once the IDE allows execution again, the
    // document is asked and refuses in its turn.
    ide.SetExecutionDisabled(true);
    EXPECT_EQ(macro.Run(nullptr, 0, nullptr), E_FAIL);
    ide.SetExecutionDisabled(false);
    EXPECT_EQ(macro.Run(nullptr, 0, nullptr), E_FAIL);
    EXPECT_THAT(heard.take(), ElementsAre(NotifyId::ExecutionDisabled, NotifyId::RunRefusedByDocument));
    EXPECT_EQ(forbidden.GetState(), ProjectState::None);
}

// A missing array with a count above zero and a negative count are both refused, the latter even
// with a valid pointer.
TEST_F(Execution, RefusesArgumentsThatAreNotThere)
{
    addModule("var runs = 0;\nfunction Count(a) { return ++runs; }");
    IKJSFunction& macro = *function(u"Count");
    VARIANT one = number(1);
    const std::pair<VARIANT*, int> refused[] = {{nullptr, 1}, {nullptr, 3}, {&one, -1}, {nullptr, -1}};
    for (const auto& [arguments, count] : refused) {
        ScopedVariant result;
        EXPECT_EQ(macro.Run(arguments, count, &result), E_INVALIDARG) << count;
    }
    // The first accepted call gives 1, so none of the four refused ones had reached the function.
    EXPECT_EQ(run(macro, {"x"}), "1");
}

// The held function has lost its place in the text, hence S_FALSE, and still reports its own
// single parameter. Running it goes by name, though, and so reaches the new code.
TEST_F(Execution, RunsWhatNowBearsTheNameOfAHeldFunction)
{
    IKJSModuleCode& module = addModule("function Greet(a) { return 'one'; }");
    const ComPtr held(function(u"Greet"));
    module.GetDocument()->SetPlainText("function Greet(a, b) { return 'two'; }");

    int start = 0;
    int end = 0;
    EXPECT_EQ(held->GetRange(&start, &end), S_FALSE);
    EXPECT_EQ(held->GetParamCount(), 1);
    EXPECT_EQ(run(*held), "two");
}

// Saves the project with its shortcuts and loads it anew, so the shortcut has to work before
// anything was run. Needy takes a parameter that a shortcut cannot supply, so its key is refused.
TEST_F(Execution, StartsByShortcutStraightAfterLoading)
{
    addModule("var ran = 'no';\nfunction Needy(a) {}\nfunction Quick() { ran = 'yes'; }");
    project.SetFunctionShortcut(function(u"Needy"), u"n");
    project.SetFunctionShortcut(function(u"Quick"), u"q");
    const QByteArray stored = SaveProject(project);
    host.close(project);

    IKJSProject& loaded = host.open("Stored", stored);
    EXPECT_FALSE(ide.RunMacroByShortcut(u'n'));
    EXPECT_TRUE(ide.RunMacroByShortcut(u'q'));
    ScopedVariant ran;
    // Would read "no" if evaluating ran the top level again.
    EXPECT_EQ(loaded.Evaluate(u"ran", &ran), S_OK);
    EXPECT_EQ(textOf(ran), "yes");
}

// DISPPARAMS holds its arguments last to first, with the named ones in front, so {3, 2, 1} stands
// for the call On(1, 2, 3).
TEST_F(Execution, PutsAnEventsArgumentsInOrder)
{
    addModule("function On(a, b, c) { return [a, b, c].join(); }");
    VARIANT given[] = {number(3), number(2), number(1)};
    const auto raise = [&](std::vector<DISPID> named, std::uint32_t count) {
        DISPPARAMS arguments{given, named.data(), count, static_cast<std::uint32_t>(named.size())};
        ScopedVariant result;
        const HRESULT status =
            Query<IKJSEventCaller>(&project)->CallEventHandler(u"On", &arguments, &result, nullptr, nullptr);
        return SUCCEEDED(status) ? textOf(result) : "failed";
    };

    EXPECT_EQ(raise({}, 3), "1,2,3");
    // The first two entries are named: 3 goes to parameter 1 and 2 goes to parameter 2, counted
    // from 0. The remaining 1 fills parameter 0, which gives 1,3,2.
    EXPECT_EQ(raise({1, 2}, 3), "1,3,2");
    // Three arguments have the positions 0 to 2, so 3 is out of range, as is -1 below. The last
    // case names more arguments than it passes.
    EXPECT_EQ(raise({3}, 3), "failed");
    EXPECT_EQ(raise({-1}, 3), "failed");
    EXPECT_EQ(raise({0, 0}, 1), "failed");
}

TEST_F(Execution, EndsCleanlyWhenItsProjectIsClosedUnderIt)
{
    addModule("function Main() { Debug.Print('now'); Debug.Print('never'); }");
    // Keeps the project alive through its own closing, so that its state can be read at the end.
    const ComPtr held(&project);
    int lines = 0;
    const Sink editor(ide, [&](zutNotify& notify) {
        // Counts only output, and closes the project at the first line of it, while the script is
        // still running. The second Print must then never arrive.
        if (notify.id == NotifyId::OutputText && ++lines == 1)
            host.close(project);
    });

    function(u"Main")->Run(nullptr, 0, nullptr);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(ide.GetRunState(), RunState::Idle);
    EXPECT_EQ(project.GetState(), ProjectState::None);
}

TEST_F(Execution, TakesBreakpointsOnlyInTheModuleThatAsked)
{
    IKJSModuleCode& first = addModule("function A() {}\n// nothing follows");
    IKJSModuleCode& second = addModule("function B() {\n  // moves on\n  return 1;\n}");
    // Gives the line where the breakpoint ended up, or the error code if it was refused.
    const auto set = [&](IKJSModuleCode& module, int line) {
        V8LocationBreakPoint location{0, line};
        BSTR id = nullptr;
        const HRESULT result = project.SetBreakPoint(&module, &location, &id);
        // Frees the id that the call handed out. It is null after a refusal.
        const UniqueBstr owner(id);
        return SUCCEEDED(result) ? location.lineNumber : result;
    };

    // Before the project is prepared there is no script to place a breakpoint in.
    EXPECT_EQ(set(second, 1), E_ABORT);
    ASSERT_EQ(project.PrepareExecution(), S_OK);
    EXPECT_EQ(set(second, 1), 2);
    // Nothing that can run follows in the first module. The breakpoint must fail there and not
    // slide into the module after it.
    EXPECT_EQ(set(first, 1), E_FAIL);
}
