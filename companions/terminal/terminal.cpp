/*
 * Stands in for the editor's main window on a terminal. The library's notifications arrive in
 * OnNotify(), which prints them, passes a pause to the DebugPrompt, or has answer() put a question
 * to the user and write the reply back into the notification. Script errors and violations meet in
 * report(), which also remembers that there was one. watchWindows() has to run before errors of a
 * module can be heard, as they are announced on the module's own window.
 */
#include "break_points.h"
#include "console.h"
#include "debug_prompt.h"
#include "questions.h"

#include <os/library_search.h>
#include <suite/com_object.h>
#include <zodar/code_document.h>
#include <zodar/engine.h>
#include <zodar/ide.h>
#include <zodar/notify.h>
#include <zodar/project.h>
#include <zodar/terminal.h>
#include <zodar/tokenizer.h>
#include <zodar/window.h>

#include <QFileInfo>

namespace {

// Reads up to the first zero unit, whereas whole() keeps zero units inside the text.
QString text(const char16_t* units)
{
    return QStringView(units).toString();
}

// A text that the library sends as a BSTR, whole.
QString whole(BSTR units)
{
    return BstrView(units).toString();
}

// Names the setting that controls the check, so that the message itself shows the command that
// switches it off.
QString describe(const KJSLint::SyntaxException& violation)
{
    const QString advice = QStringLiteral(" (`zodar set %1 false` switches this check off)");
    if (violation.code == KJSLint::JSExceptionType::Redeclaration)
        return u'"' + violation.text + "\" is declared twice at the top level"
               + advice.arg("DisAllowIdRedeclaration");
    return "only declarations with simple values may stand at the top level"
           + advice.arg("DisAllowInvalidExpressionInGlobal");
}

class Terminal : public IKTerminal
{
public:
    explicit Terminal(IKJSIDE& ide) : m_ide(ide), m_prompt(ide) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IKTerminal, IKNotifyFilter>(this, iid, object);
    }

    bool OnNotify(zutNotify* notify) override;

    bool AllowLibrary(const QString& name) override;
    bool SetBreakPoint(const QString& place) override { return m_prompt.addPendingBreakPoint(place); }
    void ReportError(const QString& message) override { report(nullptr, 0, 0, message); }
    void ReportErrorAt(IKJSModuleCode& module, int line, int column, const QString& message) override
    {
        report(&module, line, column, message);
    }
    bool HasReportedError() override { return m_reportedError; }
    bool HasQuit() override { return m_prompt.hasQuit(); }
    void StopAsking() override { StopInput(); }

private:
    void watchWindows();
    void answer(zutNotify& notify);
    void report(IKCoreObject* sender, int line, int column, const QString& message);

    IKJSIDE& m_ide; // holds this object
    DebugPrompt m_prompt;
    QStringList m_allowed;
    bool m_reportedError = false;
    bool m_reportedDisabled = false;
};

// Returns true for every notification, also for those that answer() passes over.
bool Terminal::OnNotify(zutNotify* notify)
{
    switch (notify->id) {
    case NotifyId::OutputText:
        PrintLine(BstrView(NotifyCast<NotifyId::OutputText>(*notify).arg1));
        break;
    case NotifyId::EditorShown:
        watchWindows();
        break;
    case NotifyId::ScriptException: {
        const auto& exception = NotifyCast<NotifyId::ScriptException>(*notify);
        report(notify->sender, exception.arg2->lineNumber, exception.arg2->startColumn,
               whole(exception.arg1));
        break;
    }
    case NotifyId::DiagnosticViolated: {
        // The violation gives an offset into the whole document, and report() wants a line and a
        // column. With a line that starts at 40, offset 47 is column 7, which is printed as 8.
        const KJSLint::SyntaxException& violation = *NotifyCast<NotifyId::DiagnosticViolated>(*notify).arg1;
        // The tokenizer's columns count a tab as four.
        const int offset = violation.start.offset;
        const KTextBlock line = Query<IKJSModuleCode>(notify->sender)->GetDocument()->FindBlock(offset);
        report(notify->sender, line.blockNumber(), offset - line.position(), describe(violation));
        break;
    }
    case NotifyId::ShowAtRequested: {
        const auto& failure = NotifyCast<NotifyId::ShowAtRequested>(*notify);
        // Goes straight to PrintError(), so HasReportedError() does not change.
        PrintError(text(failure.arg1) + ": " + text(failure.arg2));
        break;
    }
    case NotifyId::RunRefusedByDocument:
        ReportError("the document does not allow macros to run");
        break;
    case NotifyId::ExecutionDisabled:
        // The notification may come again; exchange() lets only the first one print.
        if (!std::exchange(m_reportedDisabled, true))
            ReportError("a script ran out of memory, so macros can no longer run");
        break;
    case NotifyId::CallFramesChanged:
        // Blocks until the user lets the macro go on, and returns at once when the change left no
        // frames.
        m_prompt.converse();
        break;
    default:
        answer(*notify);
    }
    return true;
}

// The very file that a macro's FFI.LoadLibrary would ask about.
bool Terminal::AllowLibrary(const QString& name)
{
    // canonicalFilePath() resolves symbolic links and is empty for a file that does not exist, so
    // such a name is refused. answer() compares the stored path as an exact string.
    const QString path = QFileInfo(os::FindLibraryFile(name)).canonicalFilePath();
    if (!path.isEmpty())
        m_allowed.append(path);
    return !path.isEmpty();
}

// Errors are announced on the window of their module, just after the editor was asked to show itself.
void Terminal::watchWindows()
{
    // Both lists are walked until GetItem() answers null, and modules without a window are passed
    // over.
    for (int index = 0; IKJSProject* const project = m_ide.GetProjects()->GetItem(index); ++index) {
        for (int each = 0; IKJSModuleBase* const module = project->GetModules()->GetItem(each); ++each) {
            if (IKZybModuleWindow* const window = module->GetWindow())
                window->SetFilter(IKJSIDE::kMainWindowFilter, this);
        }
    }
}

void Terminal::answer(zutNotify& notify)
{
    if (notify.id == NotifyId::MessageBox) {
        const auto& box = NotifyCast<NotifyId::MessageBox>(notify);
        *box.arg4 = AskMessageBox(whole(box.arg1), whole(box.arg2), box.arg3);
    } else if (notify.id == NotifyId::InputBox) {
        const auto& box = NotifyCast<NotifyId::InputBox>(notify);
        // Without an answer arg1 is left as it came, which keeps a closed box apart from an empty
        // text. release() gives up the BSTR, so whoever sent the notification has to free it.
        if (const std::optional<QString> entered =
                AskInputBox(whole(box.arg2), whole(box.arg3), whole(box.arg4)))
            *box.arg1 = MakeBstr(*entered).release();
    } else if (notify.id == NotifyId::ConfirmLibraryLoad) {
        // A library from m_allowed is accepted without a question; only others reach the user.
        const auto& question = NotifyCast<NotifyId::ConfirmLibraryLoad>(notify);
        *question.arg1 = m_allowed.contains(text(question.arg2)) || AskToLoadLibrary(text(question.arg2));
    }
}

void Terminal::report(IKCoreObject* sender, int line, int column, const QString& message)
{
    // Set before the early return, so that errors without a place count too.
    m_reportedError = true;
    const ComPtr module = Query<IKJSModuleCode>(sender);
    // An error without a sender, from a sender that is no code module, or with a negative line has
    // no source to show, and only its message is printed.
    if (!module || line < 0)
        return PrintError(message);

    PrintError(PlaceText(*module, line) + u':' + QString::number(column + 1), message);
    PrintSourceLine(module->GetLinesText(line, 1), column);
}

} // namespace

// detach() hands the reference to the caller, who must release it. The terminal keeps a plain
// reference to the IDE, which therefore has to outlive it.
HRESULT CreateZYBMainWindow(IKJSIDE* ide, IKNotifyFilter** window)
{
    if (!ide || !window)
        return E_INVALIDARG;
    *window = nubo::KComObject<Terminal>::Create(*ide).detach();
    return S_OK;
}
