/*
 * Checks how the functions found in the module texts are listed, located, shown and deleted, and
 * what becomes of a function object when its text changes. An edit makes the lists be rebuilt with
 * new objects, so the tests compare held functions with freshly looked up ones. Lines are counted
 * from 0.
 */
#include "project_test.h"

using Function = ProjectTest;

// Only functions declared at the top level are listed: neither the nested one nor the function
// expression appears. Both Mains are in the list, but the name leads to the first, and the second
// module does not find it under that name until the first is deleted.
TEST_F(Function, IsListedByItsModuleAndFoundOnlyAsTheFirstOfItsName)
{
    IKJSModuleCode& first = addModule("function Main() { function inner() {} }\nvar g = function h() {};");
    IKJSModuleCode& second = addModule("function Main() {}\nfunction f(a, [b], {c}, d = 1, ...rest) {}");

    EXPECT_THAT(NamesOf(project.GetFunctions()), ElementsAre("Main", "Main", "f"));
    EXPECT_EQ(function(u"Main")->GetModule(), &first);
    EXPECT_EQ(function(u"main"), nullptr);
    EXPECT_EQ(second.GetFunctions()->FindByName(u"Main"), nullptr);

    QStringList parameters;
    // GetParamName() gives null past the last parameter, which ends the loop.
    for (int index = 0; const char16_t* const name = function(u"f")->GetParamName(index); ++index)
        parameters.append(printable(name) + ':' + QString::number(function(u"f")->GetParamType(index)));
    // Parameters that are patterns or have a default are named after their index, so [b] at index
    // 1 becomes arg1.
    EXPECT_THAT(parameters, ElementsAre("a:0", "arg1:1", "arg2:0", "arg3:0", "rest:2"));

    first.Delete();
    EXPECT_EQ(function(u"Main")->GetModule(), &second);
}

TEST_F(Function, KnowsItsLines)
{
    IKJSModuleCode& module =
        addModule("// top\nfunction a() {\n} function b() {}\n\n// c\nfunction c()\n{\n}");
    EXPECT_EQ(module.GetFunctionStartLine(u"c"), 5);
    EXPECT_EQ(module.GetFunctionLineCount(u"c"), 3);
    EXPECT_EQ(module.GetFunctionNamesAtLine(2).size(), 2U);
    // The comment above a function belongs to it, so the insertion line is above the comment.
    // Function b begins on the line where a ends and gets that line, and an unknown name gives -1.
    EXPECT_EQ(module.GetInsertLineBefore(u"a"), 0);
    EXPECT_EQ(module.GetInsertLineBefore(u"b"), 2);
    EXPECT_EQ(module.GetInsertLineBefore(u"c"), 3);
    EXPECT_EQ(module.GetInsertLineBefore(u"d"), -1);

    module.SetCursorLine(7);
    EXPECT_EQ(module.GetCurrentFunction(), function(u"c"));
}

TEST_F(Function, OutlivesARebuildWithItsShortcutUntilItIsDeleted)
{
    IKJSModuleCode& module = addModule("function f(a) {}");
    const ComPtr held(function(u"f"));
    project.SetFunctionShortcut(held.get(), u"k");
    EXPECT_EQ(held, function(u"f"));

    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        module.InsertTextAtLine(0, "// above");
        EXPECT_NE(held, function(u"f"));
    }
    EXPECT_TRUE(held->IsLineInside(2));
    EXPECT_EQ(printable(project.GetFunctionShortcut(function(u"f"))), "k");

    EXPECT_EQ(held->DeleteText(), S_OK);
    held->Close();
    EXPECT_EQ(TextOf(module), "// above\n// above\n");
    EXPECT_EQ(held->DeleteText(), S_FALSE);

    // Undo brings the text back but not the shortcut, which was dropped with the deletion.
    module.GetDocument()->Undo();
    EXPECT_EQ(project.GetFunctionShortcut(function(u"f")), nullptr);
}

TEST_F(Function, IsShownWithTheCursorInItsBody)
{
    for (QString text : {"function f() {|}", "function f()\n{\n|}", "function f() {\n    |a();\n}",
                         "function f() { |{ a(); } }", "function f() {\n  // first\n  |let a;\n}"}) {
        // The bar marks where the cursor is expected. It is taken out before the module is made,
        // so its index is the cursor's position in the real text.
        const int marker = text.indexOf('|');
        IKJSModuleCode& module = addModule(text.remove(marker, 1));
        EXPECT_EQ(function(u"f")->Show(), S_OK);
        EXPECT_EQ(project.GetActiveWindow()->GetCursor()->position(), marker) << text;
        // Otherwise the next round would find this f, the first of its name.
        module.Delete();
    }
}

TEST_F(Function, StaysHiddenWhileItsProjectIsLocked)
{
    IKZybModuleWindow& window = *addModule("function f() {}").GetWindow();
    window.SetVisibleSilently(false);
    project.GetProperty()->lock = true;
    project.GetProperty()->password = "digest";

    function(u"f")->Show();
    project.StartRecording(u"g", nullptr);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(function(u"g"), nullptr);

    // Unlocks the project while the notification is being delivered, so the same Show() call can
    // go on and bring up the window.
    const Sink editor(ide, [&](zutNotify& notify) {
        if (notify.id == NotifyId::ProjectLocked)
            project.GetProperty()->unlockState = ProjectProperty::kUnlocked;
    });
    function(u"f")->Show();
    EXPECT_TRUE(window.IsVisible());
}

TEST_F(Function, ListsStaySoundWhenTheirRebuildSetsOffADeletion)
{
    IKJSModuleCode& doomed = addModule("function a() {} function b() {}");
    addModule("function c() {}");
    // Deletes the module while the project is building the list that includes its functions.
    // Neither a nor b may remain in the result.
    const Sink editor(doomed, [&](zutNotify& notify) {
        if (notify.id == NotifyId::ObjectInitialised)
            doomed.Delete();
    });
    EXPECT_THAT(NamesOf(project.GetFunctions()), ElementsAre("c"));
}
