/*
 * Checks the rules for naming, numbering, editing and closing modules, and how their windows
 * become active, keep their cursor and fold. Names go through one check that the setter must agree
 * with. The editing tests give line numbers and counts beyond the text on purpose and pin down
 * where each one ends up. The tests of closed objects hold on to them through ComPtr and run
 * tables of calls that must all be refused.
 */
#include "project_test.h"

#include "support/files.h"

using Module = ProjectTest;
using Window = ProjectTest;

// Refused are names that are blank, end in a dot, or hold a character such as a slash or a colon.
// "abc. " fails too, so the dot is looked for behind the trailing blank.
TEST(ModuleName, RefusesWhatCannotBeAFileName)
{
    for (const char16_t* name : {u"", u"   ", u"abc.", u"abc. ", u"a/b", u"a\\b", u"x:y", u"a|b", u"\"",
                                 u"<a>", u"\u00A0a", u"a\u2003", u" \u3000a ", u"\u0085"})
        EXPECT_FALSE(CheckName(name)) << printable(name);
    // Plain blanks at the ends are allowed, since they are trimmed later. A no-break space is
    // refused at either end but may stand inside.
    for (const char16_t* name : {u"Module1", u" a b ", u"a.b", u"\ta\u00A0b\n"})
        EXPECT_TRUE(CheckName(name)) << printable(name);
}

// A name that passes the rule is the module's, trimmed of its blanks; one that fails it changes nothing.
TEST_F(Module, TakesANameAsTheRuleJudgesIt)
{
    IKJSModuleCode& module = addModule();
    const std::pair<QString, const char*> names[] = {
        {" Tools\t", "Tools"},      {"\u00A0Tools", nullptr},       {"Tools\u2028", nullptr},
        {"\u00A0Module1", nullptr}, {"To\u00A0ols", "To\u00A0ols"},
    };
    for (const auto& [name, stored] : names) {
        // The cases share one module, so after a refusal the name of the last accepted case must
        // remain: "Tools" stays through the three refusals that follow it.
        const QString before = printable(module.GetName());
        // The rule and the setter are judged separately against the same expectation, so they
        // cannot drift apart.
        EXPECT_EQ(CheckName(name), stored != nullptr) << printable(name);
        EXPECT_EQ(module.SetName(Utf16(name)) == S_OK, stored != nullptr) << printable(name);
        EXPECT_EQ(printable(module.GetName()), stored ? QString(stored) : before) << printable(name);
    }
}

// Ids 2 and 3 are in use once the first module is gone, and the new module gets 4 and the name
// Module3, although 1 and Module1 are free again. Renaming Module2 to MODULE2 leaves it listed as
// Module2.
TEST_F(Module, GetsAFreeIdAndAFreeName)
{
    IKJSModuleCode& first = addModule();
    addModule().SetName(u"MODULE2");
    modules.AddModule(ModuleType::Dialog, false);
    first.Delete();

    EXPECT_EQ(addModule().GetId(), 4);
    EXPECT_THAT(NamesOf(&modules), ElementsAre("Module2", "UserForm1", "Module3"));
    // A type outside the known ones gives no module rather than one of some default kind.
    EXPECT_EQ(modules.AddModule(ModuleType{3}, false), nullptr);
}

TEST_F(Module, IsRenamedOnlyToAnAvailableName)
{
    IKJSModuleCode& module = addModule();
    addModule();
    Heard heard(ide, {NotifyId::ModuleRenamed, NotifyId::NameRejected});

    // Names are compared without regard to case and after trimming, so the first two both collide
    // with Module2. The third breaks the rule for names. Each is announced as rejected exactly
    // once.
    for (const char16_t* name : {u"MODULE2", u" Module2 ", u"a/b"}) {
        EXPECT_EQ(module.SetName(name), E_FAIL) << printable(name);
        EXPECT_THAT(heard.take(), ElementsAre(NotifyId::NameRejected));
    }
    // The accepted name is stored without its blanks, which is why the lookup for "TOOLS" finds
    // it.
    EXPECT_EQ(module.SetName(u" Tools "), S_OK);
    EXPECT_THAT(heard.take(), ElementsAre(NotifyId::ModuleRenamed));
    EXPECT_EQ(modules.FindByName(u"TOOLS"), &module);
    EXPECT_TRUE(project.IsModified());
}

TEST_F(Module, ThatIsAFormIsCompletedOnlyUnderItsPresentName)
{
    // The module's text is only the beginning of a name, which the completion is asked to
    // continue.
    IKJSModuleCode& code = addModule("UserF");
    const auto completions = [&] {
        // Set anew for each call, because the analyzer receives its address. It points behind the
        // last character.
        int position = TextOf(code).size();
        QString prefix;
        CompletionList names;
        project.GetCodeAnalyzer()->GetMemberList(&code, &position, &prefix, &names, CompletionFlag::Members);
        // Leaves out the other names on offer, so an old form name that lingered would show up as
        // a second entry.
        return QStringList(names.keys()).filter("UserF");
    };

    IKJSModuleBase& form = *modules.AddModule(ModuleType::Dialog, false);
    EXPECT_THAT(completions(), ElementsAre("UserForm1"));
    form.SetName(u"UserFeedback");
    EXPECT_THAT(completions(), ElementsAre("UserFeedback"));
    form.Delete();
    EXPECT_THAT(completions(), ElementsAre());
}

TEST_F(Module, EditsLines)
{
    const struct
    {
        const char* before;
        std::function<void(IKJSModuleCode&)> edit;
        const char* after;
    } cases[] = {
        {"a\nb", [](auto& module) { module.DeleteLines(0, 1); }, "b"},
        {"a\nb\nc", [](auto& module) { module.DeleteLines(1, INT_MAX); }, "a"},
        {"a\nb", [](auto& module) { module.DeleteLines(-4, 2); }, ""},
        {"a\nb", [](auto& module) { module.DeleteLines(9, 1); }, "a"},
        {"a\nb", [](auto& module) { module.DeleteLines(0, 0); }, "a\nb"},
        {"a\nb", [](auto& module) { module.InsertTextAtLine(99, "x"); }, "a\nx\nb"},
        {"a\n\n\n", [](auto& module) { module.InsertCode("x"); }, "a\nx\n\n\n"},
        {"", [](auto& module) { module.InsertCode("x"); }, "x\n"},
        {"a\nfunction f() {}", [](auto& module) { module.InsertCode("x"); }, "x\na\nfunction f() {}"},
    };
    for (const auto& [before, edit, after] : cases) {
        IKJSModuleCode& module = addModule(before);
        edit(module);
        EXPECT_EQ(TextOf(module), after) << before;
    }

    IKJSModuleCode& module = addModule("a\nb\nc");
    EXPECT_EQ(module.GetLinesText(1, 10), "b\nc");
    // Reading clamps in the same way: -3 gives the first line.
    EXPECT_EQ(module.GetLinesText(-3, 1), "a");
    EXPECT_EQ(module.GetLinesText(3, 1), "");
    EXPECT_EQ(module.GetLinesText(4, 1), "c");
    EXPECT_EQ(module.FindText(-1, 99, 0, 99, "c", {}), 1);
}

TEST_F(Module, AnswersNeutrallyWithoutAWindowAndAfterItsEnd)
{
    const ComPtr module(&addModule("function f() {}"));
    const ComPtr macro(function(u"f"));
    // Only the window is closed here. The module lives on, but whatever needs a cursor or a place
    // to show the function has to fail without harm.
    module->GetWindow()->Close();
    EXPECT_EQ(module->SetCursorLine(1), E_FAIL);
    EXPECT_EQ(module->GetCurrentFunction(), nullptr);
    EXPECT_EQ(macro->Show(), E_FAIL);

    module->Delete();
    EXPECT_EQ(function(u"f"), nullptr);
    EXPECT_EQ(macro->Run(nullptr, 0, nullptr), E_FAIL);
    EXPECT_EQ(module->SetName(u"Late"), E_FAIL);
    EXPECT_EQ(module->GetWindows()->CreateWindow(false), nullptr);
}

// Each change that a closed object is asked for answers whether it was refused.
using Refusals = std::vector<std::pair<const char*, std::function<bool()>>>;

// Goes on after a row that fails, so one run shows every operation that was let through.
void ExpectRefused(const Refusals& changes)
{
    for (const auto& [change, refused] : changes)
        EXPECT_TRUE(refused()) << change;
}

// Deletes two modules from a project that stays open, so each refusal must come from the module
// and not from its project.
TEST_F(Module, ThatIsClosedChangesNoMore)
{
    const ComPtr code(&addModule("function f() {}\n"));
    const ComPtr dialog = Query<IKJSModuleDialog>(modules.AddModule(ModuleType::Dialog, false));
    const ComPtr window(code->GetWindow());
    const ComPtr document(code->GetDocument());
    const ComPtr macro(function(u"f"));
    // Made before the deletion: a cursor that was already there must lose its power to edit, too.
    KTextCursor cursor(document.get(), 3);
    // Gives the bookmark row something to take away. The mark can no longer be removed afterwards,
    // so it must still be counted.
    document->FindBlockByNumber(0).setBookMarkStatus(BookMarkStatus::Set);
    const QString text = document->ToPlainText();
    const auto unchanged = [&] { return document->ToPlainText() == text; };

    code->Delete();
    dialog->Delete();
    // Clears the flag after the deletions, so that a flag set at the end could only come from a
    // call that should have been refused.
    project.SetModified(false);
    ExpectRefused(Refusals{
        {"SetName", [&] { return code->SetName(u"Late") == E_FAIL && dialog->SetName(u"Late") == E_FAIL; }},
        {"Activate", [&] { return code->Activate() == E_FAIL && dialog->Activate() == E_FAIL; }},
        {"Delete", [&] { return code->Delete() == E_FAIL && dialog->Delete() == E_FAIL; }},
        {"SetChanged", [&] { return code->SetChanged(true) == E_FAIL; }},
        {"SetModified", [&] { return code->SetModified(true) == E_FAIL && !project.IsModified(); }},
        {"InsertCode", [&] { return code->InsertCode("x();") == E_FAIL && unchanged(); }},
        {"InsertTextAtLine", [&] { return code->InsertTextAtLine(0, "x();") == E_FAIL && unchanged(); }},
        {"DeleteLines", [&] { return code->DeleteLines(0, 1) == E_FAIL && unchanged(); }},
        {"CreateFunction",
         [&] { return code->CreateFunction(u"Click", u"Button1") == E_FAIL && unchanged(); }},
        {"ShowForm", [&] { return dialog->ShowForm() == E_FAIL; }},
        {"SetPlainText", [&] { return FAILED(document->SetPlainText("x();")) && unchanged(); }},
        {"SetDefaultFont", [&] { return FAILED(document->SetDefaultFont(QFont("Serif"))); }},
        {"SetUndoRedoEnabled", [&] { return FAILED(document->SetUndoRedoEnabled(false)); }},
        {"Undo", [&] { return document->Undo() == std::pair(-1, -1) && unchanged(); }},
        {"cursor typing",
         [&] {
             // These calls report nothing that is checked here, so the comparison of the text
             // after them is the whole test.
             cursor.insertText("x");
             cursor.insertBlock();
             cursor.deletePreviousChar();
             cursor.deleteChar();
             return unchanged();
         }},
        {"cursor removal",
         [&] {
             // Removing a selection is tried apart from typing, with the whole document selected,
             // so that any effect would be plain.
             cursor.select(SelectionType::Document);
             cursor.removeSelectedText();
             return unchanged();
         }},
        {"breakpoint",
         [&] {
             return !document->FindBlockByNumber(0).setBreakPoint(BreakPointStatus::Enabled, false, {})
                    && document->GetEnabledBreakPoints().empty();
         }},
        {"bookmark",
         [&] {
             return !document->FindBlockByNumber(0).setBookMarkStatus(BookMarkStatus::None)
                    && document->GetBookMarks().size() == 1;
         }},
        {"window",
         [&] {
             // The closed window keeps saying that it is visible: SetVisible(0) must fail without
             // touching the flag.
             return window->Activate() == E_FAIL && window->SetCursorPosition(0) == E_FAIL
                    && window->SetCaption("Late") == E_FAIL && window->SetVisible(0) == E_FAIL
                    && window->IsVisible() == 1;
         }},
        {"macro",
         [&] {
             return macro->DeleteText() != S_OK && macro->Run(nullptr, 0, nullptr) == E_FAIL && unchanged();
         }},
        {"export",
         [&] {
             const ScratchFolder folder;
             const QString path = folder.filePath("out.js");
             // The project is open and the path can be written, so the closed module alone is what
             // makes the export fail. No empty file may be left either.
             return project.ExportModule(Utf16(path), code.get()) == ModuleFileResult::FileUnusable
                    && project.ExportModule(Utf16(path), dialog.get()) == ModuleFileResult::FileUnusable
                    && !QFile::exists(path);
         }},
    });
    // Holds only if none of the rows above marked the project on its way to being refused.
    EXPECT_FALSE(project.IsModified());
}

TEST_F(Module, WhoseProjectIsClosedChangesNoMore)
{
    const ComPtr code(&addModule("function f() {}\n"));
    const ComPtr held(&project);
    // Fetched before the close. The recorder belongs to the IDE, so it could still be asked to
    // record into the closed project.
    IKJSRecorder& recorder = *ide.GetRecorder();
    const QString projectName = printable(project.GetName());
    host.close(project);
    // Read after the close, as the value that the refused SetModified() must not turn round.
    const bool modified = held->IsModified();

    IStream* stream = nullptr;
    QString name;
    ExpectRefused(Refusals{
        {"SetName",
         [&] { return held->SetName(u"Late") == E_FAIL && printable(held->GetName()) == projectName; }},
        {"SaveToStream", [&] { return held->SaveToStream(&stream) == E_FAIL && !stream; }},
        {"Compile", [&] { return held->Compile() == E_FAIL; }},
        {"SetModified",
         [&] { return held->SetModified(!modified) == E_FAIL && held->IsModified() == modified; }},
        {"SetMode", [&] { return held->SetMode(7) == E_FAIL && held->GetMode() == 1; }},
        {"GetMacroModule", [&] { return !held->GetMacroModule(); }},
        {"StartRecording", [&] { return held->StartRecording(u"Late", nullptr) == E_FAIL; }},
        {"recorder", [&] { return recorder.StartMacro(held.get(), u"Late", nullptr) == E_FAIL; }},
        {"ImportModule",
         [&] { return held->ImportModule(u"late.js", &name) == ModuleFileResult::FileUnusable; }},
        {"module", [&] { return code->InsertCode("x();") == E_FAIL && code->Activate() == E_FAIL; }},
    });
    EXPECT_EQ(held->GetModules()->GetCount(), 0);
}

TEST_F(Window, OpensLikeTheCurrentOneAndAnnouncesItself)
{
    IKJSModuleCode& module = addModule("abc\ndef");
    // Makes the other module the active one, so that the window opened at the end has both a new
    // module and a new window to announce.
    addModule().Activate();
    IKZybModuleWindow& first = *module.GetWindow();
    first.SetSelection(0, 1, 1, 2);
    Heard heard(
        ide, {NotifyId::ActiveModuleChanged, NotifyId::ActiveWindowChanged, NotifyId::ModuleWindowCreated});

    // The new window takes over the selection of the current one, here from the b of the first
    // line to the e of the second. With true it opens without any announcement.
    EXPECT_EQ(module.GetWindows()->CreateWindow(true)->GetCursor()->selectedText(),
              first.GetCursor()->selectedText());
    EXPECT_THAT(heard.take(), IsEmpty());

    first.Close();
    // The id 2 is held by the silent window, so the new one gets 3, even though 1 has become free.
    EXPECT_EQ(module.GetWindows()->CreateWindow(false)->GetId(), 3);
    EXPECT_THAT(heard.take(), ElementsAre(NotifyId::ActiveModuleChanged, NotifyId::ActiveWindowChanged,
                                          NotifyId::ModuleWindowCreated));
    EXPECT_EQ(project.GetActiveWindow()->GetId(), 3);
}

TEST_F(Window, AnnouncesTheModuleAndTheWindowThatBecomeActive)
{
    IKJSModuleCode& first = addModule();
    IKJSModuleCode& second = addModule();
    IKZybModuleWindow& firstWindow = *first.GetWindow();
    IKZybModuleWindow& firstsOther = *first.GetWindows()->CreateWindow(true);
    IKZybModuleWindow& secondWindow = *second.GetWindow();
    // Done before the listening starts, so the steps begin from a known active window and this
    // change is not heard.
    firstWindow.Activate();
    Heard heard(ide, {NotifyId::ActiveModuleChanged, NotifyId::ActiveWindowChanged});

    constexpr NotifyId kModule = NotifyId::ActiveModuleChanged;
    constexpr NotifyId kWindow = NotifyId::ActiveWindowChanged;
    // Each step starts from the window that the one before it made active. Activating the same
    // window twice says nothing, and moving between two windows of the active module announces
    // only the window.
    const std::pair<IKZybModuleWindow*, std::vector<NotifyId>> steps[] = {
        {&secondWindow, {kModule, kWindow}}, // another module's only window
        {&secondWindow, {}},
        {&firstsOther, {kModule, kWindow}}, // a window that was not its module's current one
        {&firstWindow, {kWindow}},
    };
    for (int step = 0; const auto& [window, expected] : steps) {
        window->Activate();
        EXPECT_EQ(heard.take(), expected) << "step " << step++;
    }
}

TEST_F(Window, KeepsItsCursorInsideTheText)
{
    IKZybModuleWindow& window = *addModule("abc\n0123456789").GetWindow();
    const auto selection = [&] {
        std::array<int, 4> ends{};
        window.GetSelection(&ends[0], &ends[1], &ends[2], &ends[3]);
        return ends;
    };

    // The first line has three characters, so column 7 ends up behind the last of them, at column
    // 3.
    window.SetCursorColumn(7);
    window.SetCursorLine(1);
    EXPECT_THAT(selection(), ElementsAre(0, 3, 0, 3));
    window.SetCursorLine(9);
    window.SetCursorColumn(4);
    // The text has 14 characters, so position 99 does not exist, and the cursor stays where it
    // was.
    window.SetCursorPosition(99);
    EXPECT_THAT(selection(), ElementsAre(0, 3, 0, 3));

    EXPECT_EQ(window.SetSelection(0, 99, 99, INT_MAX), S_OK);
    EXPECT_THAT(selection(), ElementsAre(1, 0, 1, 10));
    // An end before the start is refused instead of being swapped, and so is a negative column
    // below.
    EXPECT_EQ(window.SetSelection(1, 0, 0, 0), E_FAIL);
    EXPECT_EQ(window.SetSelection(0, -1, 0, 0), E_FAIL);
}

TEST_F(Window, StoresTheEditorsAnswerOrElseTheCallersValue)
{
    IKZybModuleWindow& window = *addModule().GetWindow();
    // Answers only the question about the third metric by writing through the pointer that comes
    // with the notification. The second goes unanswered.
    const Sink editor(ide, [](zutNotify& notify) {
        if (notify.id == NotifyId::WindowQuestion3)
            *NotifyCast<NotifyId::WindowQuestion3>(notify).arg1 = 640;
    });
    int value = 42;
    // Both refreshes come before the first read, because reading overwrites `value`.
    window.RefreshMetric2(&value);
    window.RefreshMetric3(&value);

    window.GetMetric2(&value);
    EXPECT_EQ(value, 42);
    window.GetMetric3(&value);
    EXPECT_EQ(value, 640);
}

TEST_F(Window, FoldsOnItsOwnAndLeavesNoFoldsToItsSuccessor)
{
    IKJSModuleCode& module = addModule("function f() {\na();\nb();\n}");
    IKZybModuleWindow& other = *module.GetWindow();
    // A pointer, not a reference, because it is later set to the window that replaces this one.
    IKZybModuleWindow* window = module.GetWindows()->CreateWindow(false);
    const KTextBlock head = module.GetDocument()->FirstBlock();

    KFoldableBlocks& regions = *window->GetFoldableBlocks();
    regions.updateBlock(head, module.GetDocument()->LastBlock(), KJSLint::JSTokenType::BraceR);
    // Folds the region that was just recorded, from the first line to the closing brace. The fold
    // belongs to this window alone, so the other one still shows all four lines.
    regions.setBlockFoldedStatus(head, true);
    EXPECT_FALSE(head.next().isVisible(window));
    EXPECT_LT(window->GetVisibleLineCount(), 4);
    EXPECT_EQ(other.GetVisibleLineCount(), 4);

    // A closed window that is still held folds no more, and its successor takes its id.
    const ComPtr closed(window);
    window->Close();
    // Taken from the held pointer after the close. The same two calls as before must now have no
    // effect.
    KFoldableBlocks& late = *closed->GetFoldableBlocks();
    late.updateBlock(head, module.GetDocument()->LastBlock(), KJSLint::JSTokenType::BraceR);
    late.setBlockFoldedStatus(head, true);
    window = module.GetWindows()->CreateWindow(false);
    // The next checks mean little unless the ids agree: a fold left behind under the old id would
    // then hide lines in the new window.
    ASSERT_EQ(window->GetId(), closed->GetId());
    EXPECT_TRUE(head.next().isVisible(window));
    EXPECT_EQ(window->GetVisibleLineCount(), 4);
}
