/*
 * Closes a project and then asks it, its modules, its dialog and its windows for the operations of
 * their interfaces, to see that what changes, runs or writes is refused. The fixture takes hold of
 * the objects while the project is open, closes everything in its constructor, and leaves the
 * tests to question what it still holds. Each test hands tables to one helper, which tries the
 * refusals row by row and then compares the names in the table with those that the header
 * declares. A refusal counts only if the call reports failure and, where the row reads something
 * back, the old value is still there.
 */
#include "project_test.h"

#include "support/files.h"
#include "support/operations.h"

namespace {

// One operation of an interface, and how a closed object answers it: `refused` tells whether it was refused
// and changed nothing, and is empty for an operation that a closed object still serves.
struct Operation
{
    // Must be spelled as the header spells it, since it is compared with what OperationsOf() finds
    // there.
    const char* name;
    // Makes the call when the row is tried, not when the table is built, so rows act one after
    // another on the same closed object.
    std::function<bool()> refused;
};
// An empty function, which converts to false. ExpectGated() therefore skips the call for such a
// row but still counts its name as listed.
const std::function<bool()> kServed;

bool failed(HRESULT result)
{
    return FAILED(result);
}

// Each operation of the interface has a row, and each that changes, runs or writes is refused.
void ExpectGated(const QString& header, const QString& interface, const std::vector<Operation>& table)
{
    // Collects the names of all rows, served ones too, in the order of the table.
    QStringList listed;
    for (const auto& [name, refused] : table) {
        listed.append(name);
        // An empty std::function would throw std::bad_function_call if it were called, so it has
        // to be tested first.
        if (refused) {
            EXPECT_TRUE(refused()) << interface << "::" << name;
        }
    }
    // Comparing two string lists also compares their order, so a row must stand where
    // OperationsOf() puts its operation. A missing, extra, doubled or misplaced name fails here,
    // even when every refusal above has passed.
    EXPECT_EQ(OperationsOf(header, interface), listed)
        << interface << ": a new operation must be refused after Close(), or listed as served";
}

// Holds the closed objects that the tests question. Its members are initialised before the body of
// its constructor runs, so they are fetched from a project that is still open, and the body then
// closes it. The ComPtr members keep the objects within reach after that.
class ClosedObject : public ProjectTest
{
protected:
    ClosedObject()
    {
        // Has to come before the close, because the document of a closed module takes no
        // breakpoint. The project is thus closed with a breakpoint on its first line.
        code->GetDocument()->FindBlockByNumber(0).setBreakPoint(BreakPointStatus::Enabled, true, {});
        // Asks for the controls while the dialog is still open. The pointer lives until the end of
        // the constructor, so the dialog is closed while its API is in use, and a later request
        // for it must be refused all the same.
        ComPtr<IKZybControlsApi> api;
        dialog->GetControlsApi(api.put());
        host.close(project);
        // The view window comes from the IDE and not from the project, so it is closed by a call
        // of its own. It is the same item that `view` took hold of.
        ide.GetViewWindows()->GetItem(0)->Close();
        // Read only after both closes, so that a change of the flag made by closing is not later
        // taken for one made by a refused call.
        modified = held->IsModified();
    }

    // Compares the text with the one that the module was given and the flag with its value after
    // the close. An operation that reports failure but has already edited the text or marked the
    // project is caught here.
    bool unchanged() { return TextOf(*code) == text && held->IsModified() == modified; }

    // Stands before `code`, which is built from it: members are initialised in the order of their
    // declaration. It declares one function, f, so item 0 of the function list is f wherever the
    // tests ask for it.
    const QString text = "function f(a) { return a; }\n";
    const ComPtr<IKJSModuleCode> code{&addModule(text)};
    // AddModule() gives the general module, so the dialog's own interface has to be queried from
    // it.
    const ComPtr<IKJSModuleDialog> dialog =
        Query<IKJSModuleDialog>(modules.AddModule(ModuleType::Dialog, false));
    // This and the next member are fetched through `code`, so they must be declared after it.
    const ComPtr<IKZybModuleWindow> window{code->GetWindow()};
    const ComPtr<IKZybModuleWindows> windows{code->GetWindows()};
    const ComPtr<IKZybViewWindow> view{ide.GetViewWindows()->GetItem(0)};
    const ComPtr<IKJSModules> heldModules{&modules};
    // The project as the tests address it after the close, when only a held pointer may be relied
    // on.
    const ComPtr<IKJSProject> held{&project};
    // Only a placeholder until the constructor stores the real value in its last statement.
    bool modified = false;
    ScratchFolder folder;
};

} // namespace

// Rows that could leave a trace read it back after the call. The && makes the call come first, so
// the reading shows the state that the call left.
TEST_F(ClosedObject, ThatIsAProjectRefusesEveryChange)
{
    // Stays null unless SaveToStream() hands out a stream, so the row can tell a clean refusal
    // from a failure that still produced one. `id` below does the same for SetBreakPoint().
    IStream* stream = nullptr;
    QString name = "Late";
    // A file that really exists and holds valid code, so that ImportModule() and InsertFileText()
    // cannot fail merely for want of one.
    const QString file = folder.write("in.js", "a();");
    V8LocationBreakPoint location{};
    BSTR id = nullptr;
    // The values offered differ from the ones in place, or an accepted call would go unnoticed.
    // SetModified() gets the opposite of the present flag, and SetMode() gets 7 where 1 must
    // remain. The lambdas share the locals above by reference, which is sound because
    // ExpectGated() calls them before it returns.
    ExpectGated(
        "project.h", "IKJSProject",
        {
            {"GetName", kServed},
            {"SetName",
             [&] { return failed(held->SetName(u"Late")) && QStringView(held->GetName()) != u"Late"; }},
            {"GetHost", kServed},
            {"GetModules", kServed},
            {"GetActiveModule", kServed},
            {"SaveToStream", [&] { return failed(held->SaveToStream(&stream)) && !stream; }},
            {"ActivateProject", [&] { return failed(held->ActivateProject()); }},
            {"Compile", [&] { return failed(held->Compile()); }},
            {"PrepareExecution", [&] { return failed(held->PrepareExecution()); }},
            {"SetBreakPoint", [&] { return failed(held->SetBreakPoint(code.get(), &location, &id)) && !id; }},
            {"RemoveBreakPoint", kServed},
            {"GetFunctions", kServed},
            {"SetModified", [&] { return failed(held->SetModified(!modified)) && unchanged(); }},
            {"IsCodeChanged", kServed},
            {"EnterEngineScope",
             [&] { return failed(held->EnterEngineScope()) && !held->IsEngineScopeActive(); }},
            {"LeaveEngineScope", kServed},
            {"IsEngineScopeActive", kServed},
            {"ResetState", [&] { return failed(held->ResetState()); }},
            {"Evaluate", [&] { return failed(held->Evaluate(u"1", nullptr)); }},
            {"StartRecording", [&] { return failed(held->StartRecording(u"Late", nullptr)) && unchanged(); }},
            {"GetMacroModule", [&] { return !held->GetMacroModule(); }},
            {"ReleaseApiObjects", kServed},
            {"GetCodeAnalyzer", kServed},
            {"UnloadForms", kServed},
            {"GetProperty", [&] { return !held->GetProperty(); }},
            {"GetFunctionShortcut", kServed},
            {"SetFunctionShortcut",
             [&] {
                 // The function list is still served after the close, so f can be fetched and
                 // offered. That leaves the closed project as the reason for the refusal, not a
                 // null function.
                 IKJSFunction* const function = code->GetFunctions()->GetItem(0);
                 return failed(held->SetFunctionShortcut(function, u"k"))
                        && !held->GetFunctionShortcut(function);
             }},
            {"GetFunctionDescription", kServed},
            {"SetFunctionDescription",
             [&] {
                 // This operation takes the function by name, while the getter takes the object,
                 // hence the lookup in the second half.
                 return failed(held->SetFunctionDescription(u"f", u"Late"))
                        && !held->GetFunctionDescription(code->GetFunctions()->GetItem(0));
             }},
            {"RunMacroByShortcut", [&] { return !held->RunMacroByShortcut(u'k'); }},
            {"ImportModule",
             [&] {
                 // The closed project has no modules left, so a count other than 0 would mean that
                 // the import had added one before it failed.
                 return held->ImportModule(Utf16(file), &name) != ModuleFileResult::Done
                        && heldModules->GetCount() == 0;
             }},
            {"ExportModule",
             [&] {
                 // Looks for the file as well as at the result, since an export that opened its
                 // target before it was refused would leave an empty file behind.
                 const QString out = folder.filePath("out.js");
                 return held->ExportModule(Utf16(out), code.get()) != ModuleFileResult::Done
                        && !QFile::exists(out);
             }},
            {"InsertFileText",
             [&] {
                 // An accepted insertion would put "a();" into the module, and unchanged() would
                 // then see a text that differs from the original.
                 return held->InsertFileText(Utf16(file), code.get(), &name) != ModuleFileResult::Done
                        && unchanged();
             }},
            {"GetScriptId", kServed},
            {"OnCodeChanged", [&] { return failed(held->OnCodeChanged()); }},
            {"BeforeRun", [&] { return failed(held->BeforeRun(true)); }},
            {"QueryHostState", kServed},
            {"SetUserValue", [&] { return failed(held->SetUserValue(7)) && held->GetUserValue() == 0; }},
            {"GetUserValue", kServed},
            {"SetMode", [&] { return failed(held->SetMode(7)) && held->GetMode() == 1; }},
            {"GetMode", kServed},
            {"HasContent", kServed},
            {"CanRunMacros", kServed},
            {"DisconnectEvents", kServed},
            {"OnExecutionBegin", [&] { return failed(held->OnExecutionBegin()); }},
            {"OnExecutionEnd", kServed},
            {"GetState", kServed},
            {"GetActiveWindow", kServed},
            {"IsModified", kServed},
            {"ConvertVbaProject", [&] { return failed(held->ConvertVbaProject(nullptr)); }},
        });
    // The event caller is a second interface of the same object, reached by a query. It runs code
    // too, so it needs a table of its own.
    ExpectGated("project.h", "IKJSEventCaller",
                {
                    {"CallEventHandler",
                     [&] {
                         return failed(Query<IKJSEventCaller>(held.get())
                                           ->CallEventHandler(u"f", nullptr, nullptr, nullptr, nullptr));
                     }},
                });
}

// The interface that both kinds of module share is tried on each of them, and then the interfaces
// that only one kind has. The last table is for the collection that held them.
TEST_F(ClosedObject, ThatIsAModuleRefusesEveryChange)
{
    const QString file = folder.write("in.js", "a();");
    // Both are converted to the base interface, so one table serves the code module and the
    // dialog, and a refusal missing in either one is found.
    for (const ComPtr<IKJSModuleBase>& module :
         {ComPtr<IKJSModuleBase>(code), ComPtr<IKJSModuleBase>(dialog)}) {
        ExpectGated(
            "module.h", "IKJSModuleBase",
            {
                {"GetIDE", kServed},
                {"GetName", kServed},
                {"SetName",
                 [&] {
                     return failed(module->SetName(u"Late")) && QStringView(module->GetName()) != u"Late";
                 }},
                {"GetId", kServed},
                {"GetType", kServed},
                {"GetProject", kServed},
                {"Activate", [&] { return failed(module->Activate()); }},
                {"Delete", [&] { return failed(module->Delete()); }},
                {"IsChanged", kServed},
                {"SetChanged", [&] { return failed(module->SetChanged(true)); }},
                {"SetModified", [&] { return failed(module->SetModified(!modified)) && unchanged(); }},
                {"IsNameAvailable", kServed},
                {"GetWindows", kServed},
                {"GetWindow", kServed},
            });
    }
    // Rows that would edit end in unchanged(), so a failure code alone does not satisfy them.
    // Those that only move the cursor are judged by their result.
    ExpectGated(
        "module.h", "IKJSModuleCode",
        {
            {"GetCodeText", kServed},
            {"GetDocument", kServed}, // which refuses every change itself
            {"GetCursorLine", kServed},
            {"SetCursorLine", [&] { return failed(code->SetCursorLine(1)); }},
            {"GetCursorColumn", kServed},
            {"SetCursorColumn", [&] { return failed(code->SetCursorColumn(1)); }},
            {"GetLineCount", kServed},
            {"GetFunctions", kServed},
            {"GetCurrentFunction", kServed},
            {"GetSyntaxTree", kServed},
            {"GetParser", kServed},
            {"GetInitFlag", kServed},
            {"LoadFromFile",
             [&] { return code->LoadFromFile(file) != ModuleFileResult::Done && unchanged(); }},
            {"InsertCode", [&] { return failed(code->InsertCode("x();")) && unchanged(); }},
            {"InsertTextAtLine", [&] { return failed(code->InsertTextAtLine(0, "x();")) && unchanged(); }},
            {"DeleteLines", [&] { return failed(code->DeleteLines(0, 1)) && unchanged(); }},
            {"FindText", kServed},
            {"GetLinesText", kServed},
            {"GetFunctionLineCount", kServed},
            {"GetFunctionStartLine", kServed},
            {"GetFunctionNamesAtLine", kServed},
            {"GetInsertLineBefore", kServed},
            {"CreateFunction",
             [&] { return failed(code->CreateFunction(u"Click", u"Button1")) && unchanged(); }},
        });
    // Null at the start, so that the GetControlsApi() row can see whether the failed call handed
    // out an interface.
    IKZybControlsApi* api = nullptr;
    ExpectGated("module.h", "IKJSModuleDialog",
                {
                    {"GetFormData", [&] { return !dialog->GetFormData(); }},
                    {"GetFormObject", [&] { return !dialog->GetFormObject(); }},
                    {"GetControlsApi", [&] { return failed(dialog->GetControlsApi(&api)) && !api; }},
                    {"ReleaseForm", kServed},
                    {"ShowForm", [&] { return failed(dialog->ShowForm()); }},
                    {"ShowFormWith", [&] { return failed(dialog->ShowFormWith(1, 1)); }},
                    {"NotifyControl", [&] { return failed(dialog->NotifyControl()); }},
                    {"NotifyControlValue", [&] { return failed(dialog->NotifyControlValue(1)); }},
                    {"IsFormBusy", kServed},
                    {"IsFormLoaded", kServed},
                    {"GetControlsApiObject", [&] { return !dialog->GetControlsApiObject(); }},
                    {"QueryForm", kServed},
                    {"QueryFormWith", kServed},
                });
    // InsertModule() is offered the very module that the project used to hold: a closed project
    // must not take back its own closed module either.
    ExpectGated("module.h", "IKJSModules",
                {
                    {"GetOwner", kServed},
                    {"GetItem", kServed},
                    {"FindByName", kServed},
                    {"FindById", kServed},
                    {"AddModule", [&] { return !heldModules->AddModule(ModuleType::Code, false); }},
                    {"InsertModule",
                     [&] { return !heldModules->InsertModule(code.get()) && heldModules->GetCount() == 0; }},
                });
}

// Tries what all windows have in common on both kinds, and then what each kind adds. The last
// table asks the collection of module windows for a new one.
TEST_F(ClosedObject, ThatIsAWindowRefusesEveryChange)
{
    // The casts give both pointers one type, without which the braced list could not be deduced.
    // They also make sure that the shared operations are called through the base interface.
    for (IKZybWindow* const each :
         {static_cast<IKZybWindow*>(window.get()), static_cast<IKZybWindow*>(view.get())}) {
        // Differs from the 0 that the metrics must keep. A refresh that nobody answers stores the
        // caller's value, so an accepted RefreshMetric1(&value) would make the getter give 7.
        int value = 7;
        QString caption;
        // Taken before the table runs, so that both visibility rows ask for the opposite and can
        // then compare with the state from before.
        const int visible = each->IsVisible();
        // Takes the getter as a pointer to member, so one lambda can read any of the four metrics
        // back.
        const auto metric = [&](HRESULT (IKZybWindow::*get)(int*)) {
            // A getter that wrote nothing would leave -1, which fails the comparison with 0
            // instead of passing by chance.
            int stored = -1;
            (each->*get)(&stored);
            return stored;
        };
        ExpectGated(
            "window.h", "IKZybWindow",
            {
                {"GetCaption", kServed},
                {"SetCaption",
                 [&] {
                     // The comma runs GetCaption() first, drops its result and gives the answer of
                     // isEmpty(). `caption` outlives the row, but it stays empty as long as no
                     // caption was accepted.
                     return failed(each->SetCaption("Late"))
                            && (each->GetCaption(&caption), caption.isEmpty());
                 }},
                {"GetMetric1", kServed},
                {"RefreshMetric1",
                 [&] {
                     return failed(each->RefreshMetric1(&value)) && metric(&IKZybWindow::GetMetric1) == 0;
                 }},
                {"SetMetric1",
                 [&] { return failed(each->SetMetric1(7)) && metric(&IKZybWindow::GetMetric1) == 0; }},
                {"GetMetric2", kServed},
                {"RefreshMetric2",
                 [&] {
                     return failed(each->RefreshMetric2(&value)) && metric(&IKZybWindow::GetMetric2) == 0;
                 }},
                {"SetMetric2",
                 [&] { return failed(each->SetMetric2(7)) && metric(&IKZybWindow::GetMetric2) == 0; }},
                {"GetMetric3", kServed},
                {"RefreshMetric3",
                 [&] {
                     return failed(each->RefreshMetric3(&value)) && metric(&IKZybWindow::GetMetric3) == 0;
                 }},
                {"SetMetric3",
                 [&] { return failed(each->SetMetric3(7)) && metric(&IKZybWindow::GetMetric3) == 0; }},
                {"GetMetric4", kServed},
                {"RefreshMetric4",
                 [&] {
                     return failed(each->RefreshMetric4(&value)) && metric(&IKZybWindow::GetMetric4) == 0;
                 }},
                {"SetMetric4",
                 [&] { return failed(each->SetMetric4(7)) && metric(&IKZybWindow::GetMetric4) == 0; }},
                {"IsVisible", kServed},
                {"SetVisible",
                 [&] { return failed(each->SetVisible(!visible)) && each->IsVisible() == visible; }},
                {"SetVisibleSilently",
                 [&] { return failed(each->SetVisibleSilently(!visible)) && each->IsVisible() == visible; }},
            });
    }
    // This interface adds a single operation of its own, which changes nothing. The table is there
    // so that a second one cannot be added unnoticed.
    ExpectGated("window.h", "IKZybViewWindow", {{"GetType", kServed}});

    // The closed window still answers for its cursor and its hidden lines. Both are read before
    // the table runs, as the values that the refused calls must leave alone.
    const int position = window->GetCursor()->position();
    const int hidden = window->GetHiddenLineCount();
    int value = 7;
    ModuleWindowState state{};
    ExpectGated(
        "window.h", "IKZybModuleWindow",
        {
            {"Activate", [&] { return failed(window->Activate()); }},
            {"AttachCursor", [&] { return failed(window->AttachCursor()); }},
            {"GetId", kServed},
            {"SetId", [&] { return failed(window->SetId(9)) && window->GetId() == 1; }},
            {"GetModule", kServed},
            {"GetCursor", kServed}, // whose document refuses every edit
            {"SetCursorPosition",
             [&] {
                 // Position 3 lies inside the first line, which has 27 characters, so the call
                 // cannot be refused for pointing outside the text.
                 return failed(window->SetCursorPosition(3)) && window->GetCursor()->position() == position;
             }},
            {"SetCursorLine",
             [&] { return failed(window->SetCursorLine(1)) && window->GetCursor()->position() == position; }},
            {"GetCursorColumn", kServed},
            {"SetCursorColumn",
             [&] {
                 return failed(window->SetCursorColumn(3)) && window->GetCursor()->position() == position;
             }},
            {"GetHiddenLineCount", kServed},
            {"ChangeHiddenLineCount",
             [&] {
                 // The flag asks for a change of the count, so the count from before is the proof
                 // that nothing happened.
                 return failed(window->ChangeHiddenLineCount(true)) && window->GetHiddenLineCount() == hidden;
             }},
            {"GetFoldableBlocks", kServed}, // whose lines refuse to fold in a closed window
            {"GetVisibleLineCount", kServed},
            {"GetMetric5", kServed},
            {"RefreshMetric5", [&] { return failed(window->RefreshMetric5(&value)); }},
            {"SetMetric5", [&] { return failed(window->SetMetric5(7)); }},
            {"GetWindowState", kServed},
            {"RefreshWindowState", [&] { return failed(window->RefreshWindowState(&state)); }},
            {"SetWindowState", [&] { return failed(window->SetWindowState(state)); }},
            {"GetSelection", kServed},
            {"SetSelection",
             [&] {
                 // The arguments are start line, start column, end line and end column. If it were
                 // accepted, this would select the "fun" of "function" and move the cursor to
                 // position 3.
                 return failed(window->SetSelection(0, 0, 0, 3))
                        && window->GetCursor()->position() == position;
             }},
            {"SendRequest316", [&] { return failed(window->SendRequest316()); }},
            {"SendRequest315", [&] { return failed(window->SendRequest315()); }},
        });
    // The collection outlives its windows: it still answers, but it is empty and must stay so,
    // which is why the row checks the count besides the null result.
    ExpectGated(
        "window.h", "IKZybModuleWindows",
        {
            {"GetProject", kServed},
            {"GetItem", kServed},
            {"FindById", kServed},
            {"GetModule", kServed},
            {"CreateWindow", [&] { return !windows->CreateWindow(false) && windows->GetCount() == 0; }},
        });
}
