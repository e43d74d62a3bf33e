#include "host_test.h"
#include "support/sink.h"

class ModuleText : public HostTest
{
protected:
    KTextBlock line(int number) const { return document.FindBlockByNumber(number); }

    IKJSProject& project = open("function Main() {\n  // nothing to stop at\n  return 1;\n}\nfunction "
                                "Other() {\n  // nor here\n  return 2;\n}");
    IKJSModuleCode& module = codeModule(project);
    IKZybCodeDocument& document = *module.GetDocument();
};

TEST_F(ModuleText, ABreakPointWaitsForTheEngineWhichMayMoveIt)
{
    ASSERT_TRUE(line(5).setBreakPoint(BreakPointStatus::Enabled, true, "x > 1"));
    EXPECT_THAT(document.GetEnabledBreakPoints().at(line(5).fragmentIndex()).engineIds,
                testing::ElementsAre(u""));

    ASSERT_EQ(run(project), "1");
    EXPECT_EQ(line(5).breakPointStatus(), BreakPointStatus::None);
    EXPECT_EQ(line(6).breakPointCondition(), "x > 1");
    ASSERT_EQ(document.GetEnabledBreakPoints().size(), 1U);
    EXPECT_THAT(document.GetEnabledBreakPoints().begin()->second.engineIds,
                testing::ElementsAre(testing::Ne(u"")));
}

TEST_F(ModuleText, EditsAndMarksModifyTheProjectButLoadingDoesNot)
{
    auto& stored = static_cast<KHostDocument&>(*project.GetHost());
    const auto modifies = [&](const std::function<void()>& action) {
        project.SetModified(false);
        stored.SetModified(false);
        action();
        return stored.IsModified();
    };
    module.SetChanged(false);
    EXPECT_FALSE(modifies([&] { document.SetPlainText("a();"); }));
    EXPECT_TRUE(module.IsChanged());
    EXPECT_TRUE(modifies([&] { line(0).setBookMarkStatus(BookMarkStatus::Set); }));
    EXPECT_FALSE(modifies([&] { line(0).setBookMarkStatus(BookMarkStatus::Set); }));
    EXPECT_TRUE(modifies([&] { line(0).setBreakPoint(BreakPointStatus::Disabled, false, {}); }));
    EXPECT_TRUE(modifies([&] { KTextCursor(&document).insertText("b"); }));
}

TEST_F(ModuleText, TheWindowsHearFirstAndMayCloseTheProject)
{
    const ComPtr held(&document);
    QString order;
    const Sink onDocument(document, [&](zutNotify& notify) {
        if (notify.id == NotifyId::CodeDocBlockInserted)
            order += 'd';
    });
    const Sink onWindow(*module.GetWindow(), [&](zutNotify& notify) {
        if (notify.id == NotifyId::CodeDocBlockInserted) {
            order += 'w';
            host.close(project);
        }
    });
    module.GetWindow()->GetCursor()->insertText("a\nb\n");
    EXPECT_EQ(order, "wdd");
}
