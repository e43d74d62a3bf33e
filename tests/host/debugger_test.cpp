#include "host_test.h"
#include "support/sink.h"

#include <QTimer>

#include <deque>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const char kCaller[] = "function Main() {\n"
                       "    const base = 10;\n"
                       "    let sum = 0;\n"
                       "    for (let i = 1; i <= 3; ++i)\n"
                       "        sum += twice(i);\n"
                       "    return base + sum;\n"
                       "}";
const char kCallee[] = "function twice(n) {\n"
                       "    // a comment\n"
                       "    const doubled = 2 * n;\n"
                       "    return doubled;\n"
                       "}";

class Debugger : public HostTest
{
protected:
    static KTextBlock line(IKJSProject& owner, int module, int number)
    {
        return codeModule(owner, module).GetDocument()->FindBlockByNumber(number - 1);
    }

    void breakAt(int module, int number, const QString& condition = {})
    {
        line(project, module, number)
            .setBreakPoint(BreakPointStatus::Enabled, !condition.isEmpty(), condition);
    }

    // "FUNCTION@MODULE:LINE" for each frame.
    QString stack() const
    {
        QStringList entries;
        for (const KZybCallFrame& frame : *debugger.GetCallFrames()) {
            const QString place = frame.module ? printable(frame.module->GetName()) + ':'
                                                     + QString::number(frame.lineNumber + 1)
                                               : "?";
            entries.append(frame.IsSeparator() ? "--" : printable(frame.functionName) + '@' + place);
        }
        return entries.join(' ');
    }

    // What the default callback shows for an expression.
    QString print(const char16_t* expression)
    {
        EXPECT_EQ(debugger.Evaluate(expression, EvaluateOption::ByValue, nullptr, nullptr), S_OK);
        return output.isEmpty() ? "nothing" : output.takeLast();
    }

    IKDebugger& debugger = *ide.GetDebugger();
    IKJSProject& project = open({{"A", kCaller}, {"B", kCallee}});
    // Each pause notes its stack and takes the next action; without one it continues.
    QStringList pauses;
    std::deque<std::function<void()>> actions;

private:
    void onNotify(zutNotify& notify)
    {
        if (notify.id == NotifyId::ShowAtRequested)
            output.append(printable(NotifyCast<NotifyId::ShowAtRequested>(notify).arg1));
        if (notify.id != NotifyId::CallFramesChanged || debugger.GetCallFrames()->empty())
            return;
        pauses.append(stack());
        if (actions.empty())
            return (void)debugger.Continue();
        const std::function<void()> action = std::move(actions.front());
        actions.pop_front();
        action();
    }

    const Sink m_sink{ide, [this](zutNotify& notify) { onNotify(notify); }};
};

TEST_F(Debugger, AConditionalBreakpointShowsEveryFrame)
{
    breakAt(1, 4, "n === 2");
    actions = {[&] {
        EXPECT_EQ(ide.GetRunState(), RunState::Paused);
        EXPECT_EQ(print(u"doubled"), "4");
        EXPECT_EQ(print(u"base"), "ReferenceError");
        debugger.ShowCallFrame(1);
        EXPECT_EQ(codeModule(project, 0).GetCursorLine(), 4);
        EXPECT_EQ(print(u"[base, sum]"), "10;2;");
        debugger.ShowCallFrame(-1);
        EXPECT_EQ(print(u"typeof doubled + typeof twice"), "undefinedfunction");
        debugger.Continue();
    }};
    EXPECT_EQ(run(project), "22");
    EXPECT_THAT(pauses, ElementsAre("twice@B:4 Main@A:5"));
    EXPECT_THAT(*debugger.GetCallFrames(), IsEmpty());
}

// The condition stands in the guard as it is written; one that does not compile alone, as one that would
// reach out of the guard, throws there, and is reported once.
TEST_F(Debugger, AConditionThatCannotCompileIsReportedOnce)
{
    for (const QString condition : {"n ==", "true } finally { true", "n) || (true", "/* true"}) {
        errors.clear();
        breakAt(1, 4, condition);
        run(project);
        ASSERT_EQ(errors.size(), 1) << condition;
        EXPECT_THAT(errors[0].text.toStdString(),
                    testing::StartsWith("the breakpoint's condition threw SyntaxError: "))
            << condition;
        line(project, 1, 4).setBreakPoint(BreakPointStatus::None, false, {});
    }
    EXPECT_THAT(pauses, IsEmpty());
}

TEST_F(Debugger, ABreakpointMovesToCodeAndSurvivesEditsAndStorage)
{
    breakAt(1, 2, "n === 1");
    run(project);
    EXPECT_EQ(line(project, 1, 2).breakPointStatus(), BreakPointStatus::None);
    EXPECT_EQ(line(project, 1, 3).breakPointStatus(), BreakPointStatus::Enabled);
    run(project);
    codeModule(project, 0).InsertTextAtLine(0, "// one\n// two");
    run(project);
    run(host.open("Copy", SaveProject(project)));
    line(project, 1, 3).setBreakPoint(BreakPointStatus::Disabled, false, {});
    run(project);
    EXPECT_THAT(pauses, ElementsAre("twice@B:3 Main@A:5", "twice@B:3 Main@A:5", "twice@B:3 Main@A:7",
                                    "twice@B:3 Main@A:7"));
    EXPECT_THAT(output, IsEmpty());
}

TEST_F(Debugger, UnicodeLineSeparatorsShiftNoLine)
{
    codeModule(project, 0)
        .GetDocument()
        ->SetPlainText("var text = '\u2028\u2029';\n"
                       "function Main() { '\u2028'; twice(1);\n"
                       "  missing(); }");
    breakAt(1, 3);
    run(project);
    EXPECT_THAT(pauses, ElementsAre("twice@B:3 Main@A:2"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].place, "A:3:3");
}

TEST_F(Debugger, StepsFromIdleIntoOverAndOut)
{
    const auto into = [&] { debugger.StepInto(); };
    const auto over = [&] { debugger.InspectorCommand7(); };
    const auto out = [&] { debugger.InspectorCommand8(); };
    codeModule(project, 0).GetDocument()->SetPlainText("function Main() {\n  twice(1);\n  twice(2);\n}");
    codeModule(project, 1).Activate();
    EXPECT_EQ(debugger.StepInto(), S_FALSE) << "it has a parameter";

    codeModule(project, 0).Activate();
    codeModule(project, 0).SetCursorLine(2);
    actions = {into, over, out, over, over};
    EXPECT_EQ(debugger.StepInto(), S_OK);
    EXPECT_THAT(pauses,
                ElementsAre("Main@A:2", "twice@B:3 Main@A:2", "twice@B:4 Main@A:2", "Main@A:3", "Main@A:4"));

    // The last step went past the end, and must not stop the next run.
    pauses.clear();
    run(project);
    EXPECT_THAT(pauses, IsEmpty());
    codeModule(project, 0).SetCursorLine(2);
    actions = {out};
    debugger.StepInto();
    run(project);
    EXPECT_THAT(pauses, ElementsAre("Main@A:2"));
}

TEST_F(Debugger, PausesOnRequestAndWaitsInTheEventLoop)
{
    const Sink pauser(ide, [&](zutNotify& notify) {
        if (notify.id == NotifyId::OutputText)
            debugger.Pause();
    });
    IKJSProject& looping = open("var go = false;\nfunction Main() {\n  Debug.Print();\n  while (!go);\n}");
    actions = {[&] {
        QTimer::singleShot(0, [&] {
            print(u"go = true");
            debugger.Continue();
        });
    }};
    EXPECT_EQ(run(looping), "undefined");
    EXPECT_EQ(pauses.size(), 1);
}

TEST_F(Debugger, ARunDuringAPauseLiesAboveASeparator)
{
    // V8 does not pause within a pause, so the nested run is shown the real event once more.
    const Sink repeater(ide, [&](zutNotify& notify) {
        if (notify.id != NotifyId::OutputCleared)
            return;
        BSTR state = nullptr;
        GetScriptEngine(ide)->GetInspector()->GetPausedState(&state);
        const UniqueBstr event(state);
        for (const HostCommand& command :
             {HostCommand{HostCommandId::Resumed}, HostCommand{HostCommandId::Paused, nullptr, event.get()}})
            Query<IZYB>(&ide)->ExecuteCommand(&command);
    });
    breakAt(1, 3, "n !== 2");
    actions = {
        [&] {
            EXPECT_EQ(project.PrepareExecution(), E_ABORT);
            print(u"var request = new XMLHttpRequest(); request.onreadystatechange = () => Console.clear();"
                  u"request.open('GET', 'http://127.0.0.1/')");
            debugger.Continue();
        },
        [] {}};
    EXPECT_EQ(run(project), "22");
    EXPECT_THAT(pauses, ElementsAre("twice@B:3 Main@A:5", "-- twice@B:3 Main@A:5", "twice@B:3 Main@A:5"));
}

TEST_F(Debugger, QuittingRunsNothingMore)
{
    IKJSProject& quitting = open("var steps = 0;\n"
                                 "function Main() {\n"
                                 "  const request = new XMLHttpRequest();\n"
                                 "  Promise.resolve().then(() => Debug.Print('job'));\n"
                                 "  try { debugger; ++steps; } finally { Debug.Print('finally'); }\n"
                                 "}");
    actions = {[&] { debugger.PrepareRun(); }};
    EXPECT_EQ(run(quitting), "error: failed");
    EXPECT_THAT(output, IsEmpty());
    EXPECT_EQ(print(u"steps"), "0");
    EXPECT_EQ(ide.GetRunState(), RunState::Idle);
    EXPECT_EQ(run(quitting), "undefined");
}

TEST_F(Debugger, AModuleOrTheProjectMayGoDuringAPause)
{
    breakAt(1, 3);
    actions = {[&] {
        codeModule(project, 1).Delete();
        EXPECT_EQ(stack(), "twice@? Main@A:5");
        debugger.ShowCallFrame(0);
        host.close(project);
        EXPECT_EQ(stack(), "twice@? Main@?");
    }};
    EXPECT_EQ(run(project), "error: failed");
    EXPECT_EQ(pauses.size(), 1);
}

TEST_F(Debugger, TheConsoleWritesToTheOutputOrToTheSink)
{
    runBody("console.log(0.1, 1e21, NaN, true, 'é\\ud800'); console.log(undefined, [1, 2], {}, 5n);"
            "console.error('dropped');");
    EXPECT_THAT(output, ElementsAre("0.1\n1e+21\nNaN\ntrue\né\uFFFD", "Array(2)\nObject\n5n"));

    struct : IKDebugConsoleSink
    {
        void Log(const QString& text) override { lines.append("log " + text); }
        void Warning(const QString& text) override { lines.append("warning " + text); }
        void Error(const QString& text) override { lines.append("error " + text); }
        QStringList lines;
    } sink;
    output.clear();
    debugger.Evaluate(u"console.log(1); console.warn(2); console.error(3); 4", 0, nullptr, &sink);
    EXPECT_THAT(sink.lines, ElementsAre("log 1", "warning 2", "error 3"));
    EXPECT_THAT(output, ElementsAre("4"));
}

// Together they would fill the heap.
TEST_F(Debugger, TheConsoleKeepsNoValueThatItHasShown)
{
    EXPECT_EQ(runBody("for (let i = 0; i < 40; ++i) console.log([new Array(2e6).fill(i)]);"), "undefined");
    EXPECT_EQ(output.size(), 40);
}

TEST_F(Debugger, EvaluatesAmongTheGlobalsOfADocument)
{
    run(project);
    open("");
    debugger.EvaluateInProject(u"twice(jsYesNo)", 0, project.GetHost(), nullptr, nullptr);
    debugger.EvaluateInProject(u"typeof twice + typeof Debug", 0, nullptr, nullptr, nullptr);
    EXPECT_THAT(output, ElementsAre("8", "undefinedobject"));

    EXPECT_EQ(
        debugger.Evaluate(u"for (const all = [];;) all.push(new Array(1e7).fill(0))", 0, nullptr, nullptr),
        E_FAIL);
    EXPECT_TRUE(ide.IsExecutionDisabled());
}

// Once it has started, V8's debugger would pause the script at the limit instead, and then end the process.
TEST_F(Debugger, AScriptThatFillsTheHeapIsStoppedAlsoWhileDebugged)
{
    const char16_t* const filling = u"for (const all = [];;) all.push(new Array(1e7).fill(0))";
    IKJSProject& growing =
        open("function Main() {\n  Debug.Print('begun');\n  " + QStringView(filling).toString() + ";\n}");
    line(growing, 0, 2).setBreakPoint(BreakPointStatus::Enabled, false, {});
    EXPECT_EQ(run(growing), "error: failed");
    EXPECT_THAT(pauses, ElementsAre("Main@Module1:2"));
    EXPECT_TRUE(ide.IsExecutionDisabled());

    ide.SetExecutionDisabled(false);
    breakAt(1, 3);
    actions = {[&] { EXPECT_EQ(debugger.Evaluate(filling, 0, nullptr, nullptr), S_OK); }};
    EXPECT_EQ(run(project), "error: failed");
    EXPECT_TRUE(ide.IsExecutionDisabled());
}

TEST_F(Debugger, TheDefaultCallbackTakesAnyReply)
{
    KDefaultCallback callback(&ide);
    const QString deep = QString(100'000, u'[');
    for (const char16_t* reply :
         {uR"({"result":{"result":{"value":{"a":[1.5]}}}})", uR"({"result":{"result":{"value":0.1234567}}})",
          uR"({"result":{"result":{},"exceptionDetails":{}}})", uR"({"result":[]})", u"7", Utf16(deep)})
        callback.OnResponse(reply);
    for (const char16_t* reply :
         {uR"({"error":{"code":-32601}})", uR"({"error":{"code":1e99}})", Utf16(deep)})
        callback.OnError(reply);
    EXPECT_THAT(output,
                ElementsAre("{\"a\":[1.5]}\n", "0.123457", "MethodNotFound", "UnknownError", "UnknownError"));
}

} // namespace
