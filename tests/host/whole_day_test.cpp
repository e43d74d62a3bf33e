#include "host_test.h"
#include "support/sink.h"

using WholeDay = HostTest;

// Like every test, it also fails if a live object is left when the host has shut down.
TEST_F(WholeDay, AHostTypesCompletesFoldsDebugsRecordsSavesAndReopens)
{
    IKJSProject& project = open("function area(side) {\n    return side * side;\n}\n");
    IKJSModuleCode& module = codeModule(project);
    IKZybCodeDocument& document = *module.GetDocument();
    IKZybModuleWindow& window = *module.GetWindow();
    KTextCursor& cursor = *window.GetCursor();
    const auto type = [&](const QString& text) {
        for (const QChar character : text)
            cursor.insertText(character);
    };

    // Type half a macro, and let completion supply the next word.
    type("function Main() {\n    const box = { width: 7 };\n    return area(box.wi");
    int wordStart = cursor.position();
    QString prefix;
    CompletionList names;
    project.GetCodeAnalyzer()->GetMemberList(&module, &wordStart, &prefix, &names, CompletionFlag::Members);
    ASSERT_EQ(names.value("width"), TypeFlag::Number);
    type(QString("width").mid(prefix.size()) + ");\n}");

    // Fold the first function, with a breakpoint in it.
    KTextBlock body = document.FindBlockByNumber(1);
    ASSERT_TRUE(body.setBreakPoint(BreakPointStatus::Enabled, true, "side > 5"));
    window.GetFoldableBlocks()->updateBlock(body.previous(), body.next(), KJSLint::JSTokenType::BraceR);
    window.GetFoldableBlocks()->setBlockFoldedStatus(body.previous(), true);
    EXPECT_FALSE(body.isVisible(&window));

    // Run, and look at the argument during the pause.
    const Sink atPause(ide, [&](zutNotify& notify) {
        if (notify.id == NotifyId::CallFramesChanged && ide.GetRunState() == RunState::Paused) {
            ide.GetDebugger()->Evaluate(u"side", EvaluateOption::ByValue, nullptr, nullptr);
            ide.GetDebugger()->Continue();
        }
    });
    EXPECT_EQ(run(project), "49");
    EXPECT_EQ(std::exchange(output, {}).join(' '), "7");

    // Record a macro, and give it a key.
    IKJSRecorder& recorder = *ide.GetRecorder();
    recorder.StartMacro(&project, u"Recorded", u"What I did");
    recorder.RecordStep(u"Console.log(area(2) + area(6));");
    recorder.Stop();
    project.SetFunctionShortcut(project.GetFunctions()->FindByName(u"Recorded"), u"r");

    // Save, close and reopen: the code, the key and the breakpoint's condition are all still there.
    const QString code = document.ToPlainText();
    const QByteArray stored = SaveProject(project);
    host.close(project);
    EXPECT_EQ(codeModule(host.open("Tomorrow", stored)).GetDocument()->ToPlainText(), code);
    EXPECT_TRUE(ide.RunMacroByShortcut(u'r'));
    EXPECT_EQ(output.join(' '), "6 40");
    EXPECT_TRUE(errors.empty());
}
