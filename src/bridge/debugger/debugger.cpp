/*
 * Drives the engine's inspector for the editor and keeps the list of call frames of the current
 * pause. The debugger's own requests pass callbacks that live on the stack and are read as soon as
 * the call returns, so the inspector has to answer within the call. OnPaused fills the frames, and
 * the selected one decides where Evaluate runs. A step from idle travels through m_breakAtStart,
 * which makes SyncWithProject set a breakpoint whose id waits in m_pendingBreakpointId until
 * FlushPendingText removes it.
 */
#include "bridge/debugger/debugger.h"

#include "bridge/debugger/inspector_json.h"
#include "bridge/debugger/reply_callbacks.h"
#include "core/internals.h"

#include <zodar/engine.h>
#include <zodar/function.h>
#include <zodar/notify.h>
#include <zodar/window.h>

#include <QScopedValueRollback>

#include <stdexcept>

namespace {

// What a form is told when the run that showed it is stopped.
constexpr int kFormRunStopped = 1;

// The inspector gives no "value" for an object, nor for a number that JSON cannot hold, but describes them.
// Its description of a number is also JavaScript's own shortest form.
QString consoleArgumentText(const Json::Value& argument)
{
    const Json::Value& description = JsonMember(argument, "description");
    return QStringView(JsonToString(description.isString() ? description : JsonMember(argument, "value")))
        .toString();
}

QString consoleText(const Json::Value& arguments)
{
    QString text;
    if (!arguments.isArray())
        return text;
    for (const Json::Value& argument : arguments) {
        // Looks at the text and not at the position, so empty arguments at the front leave no
        // blank lines: "" and "a" give just "a".
        if (!text.isEmpty())
            text += u'\n';
        text += consoleArgumentText(argument);
    }
    return text;
}

} // namespace

KZybDebugger::KZybDebugger(IV8Inspector* inspector, IKJSIDE* ide)
    : m_inspector(inspector), m_defaultCallback(ide), m_ide(ide)
{
    if (m_inspector)
        m_inspector->Enable(true);
}

KZybDebugger::~KZybDebugger()
{
    // Also takes this object off the modules it listens to, which would otherwise go on notifying
    // a destroyed sink.
    clearFrames();
}

HRESULT KZybDebugger::StepInto()
{
    if (!m_inspector)
        return E_FAIL;
    // The command has two meanings: in a pause it steps the script, and from idle it starts the
    // function at the cursor and has it stop at its beginning. While a script is running it does
    // nothing and answers S_FALSE.
    const RunState state = m_ide->GetRunState();
    if (state == RunState::Paused) {
        m_inspector->StepInto(false);
        return S_OK;
    }

    const ComPtr<IKJSFunction> function = state == RunState::Idle ? functionAtCursor() : nullptr;
    // The function is run without arguments, so one that expects parameters cannot be started this
    // way.
    if (!function || function->GetParamCount() != 0)
        return S_FALSE;
    // Has to be set before SyncWithProject, which otherwise returns true at once without setting a
    // breakpoint.
    m_breakAtStart = true;
    if (!SyncWithProject())
        return S_FALSE;
    function->Run(nullptr, 0, nullptr);
    return S_OK;
}

HRESULT KZybDebugger::InspectorCommand7()
{
    if (!m_inspector)
        return E_FAIL;
    m_inspector->Command7();
    return S_OK;
}

HRESULT KZybDebugger::InspectorCommand8()
{
    if (!m_inspector)
        return E_FAIL;
    m_inspector->Command8();
    return S_OK;
}

HRESULT KZybDebugger::Continue()
{
    if (!m_inspector)
        return E_FAIL;
    if (m_ide->GetRunState() != RunState::Paused)
        return S_FALSE;
    m_inspector->Resume();
    return S_OK;
}

HRESULT KZybDebugger::PrepareRun()
{
    if (!m_inspector)
        return E_FAIL;
    // Termination is asked for before Continue, so that a paused script resumes into its end
    // instead of running on.
    if (IV8Engine* const engine = Internals(*m_ide).GetEngine(); engine && engine->IsExecuting())
        m_inspector->TerminateExecution();
    // The result does not matter: S_FALSE only says that nothing was paused.
    Continue();

    const ComPtr<IKJSProject> project = m_ide->GetActiveProject();
    if (!project)
        return S_OK;
    project->ResetState();
    const ComPtr<IKJSModules> modules = project->GetModules();
    // The count is read again in each round, so the index stays within the list even if a dialog's
    // reaction shortens it.
    for (int index = 0; modules && index < modules->GetCount(); ++index) {
        if (const ComPtr<IKJSModuleDialog> dialog = Query<IKJSModuleDialog>(modules->GetItem(index)))
            dialog->NotifyControlValue(kFormRunStopped);
    }
    return S_OK;
}

HRESULT KZybDebugger::Pause()
{
    if (!m_inspector)
        return E_FAIL;
    // Done in every run state. When no script is running no pause is requested, but breakpoints
    // are on for the next run.
    SetAttached(true);
    if (m_ide->GetRunState() == RunState::Running)
        m_inspector->Pause();
    return S_OK;
}

// The common frame of both evaluations: it checks that scripts may run, routes console output to
// `sink` and picks the callback. `request` receives the caller's callback or, if that is null, the
// default one, which shows the outcome to the user.
template <class Request>
HRESULT KZybDebugger::evaluate(IZYBInspectorCallback* callback, IKDebugConsoleSink* sink, Request request)
{
    // The expression may close the root, which owns this object.
    const ComPtr<IKJSIDE> ide = m_ide;
    if (ide->CheckExecutionDisabled() || !m_inspector)
        return E_FAIL;

    // Restores the previous sink on every way out, so an evaluation nested in another one gives
    // the outer one its sink back.
    const QScopedValueRollback consoleSink(m_consoleSink, sink);
    try {
        request(callback ? callback : &m_defaultCallback);
        return S_OK;
    } catch (const std::runtime_error&) {
        // A runtime_error disables execution for the whole IDE, not just for this expression.
        // Other exceptions pass on to the caller.
        ide->SetExecutionDisabled(true);
        ide->CheckExecutionDisabled();
        return E_FAIL;
    }
}

HRESULT KZybDebugger::Evaluate(const char16_t* expression, int options, IZYBInspectorCallback* callback,
                               IKDebugConsoleSink* sink)
{
    return evaluate(callback, sink, [&](IZYBInspectorCallback* receiver) {
        // The empty entries that OnPaused puts between runs have no callFrameId. They are
        // evaluated without a frame, just as when nothing is paused and the list is empty.
        const KZybCallFrame* const frame = frameAt(m_selectedFrame);
        if (frame && !frame->callFrameId.empty())
            m_inspector->EvaluateOnCallFrame(frame->callFrameId.c_str(), expression, options, receiver);
        else
            m_inspector->Evaluate(nullptr, expression, options, receiver);
    });
}

HRESULT KZybDebugger::EvaluateInProject(const char16_t* expression, int options, IKHostDocument* document,
                                        IZYBInspectorCallback* callback, IKDebugConsoleSink* sink)
{
    return evaluate(callback, sink, [&](IZYBInspectorCallback* receiver) {
        IV8Project* context = nullptr;
        // A document without a project is evaluated in the engine's default project; without an
        // engine the context stays null.
        const ComPtr<IKJSProject> project = m_ide->GetProjects()->GetItemById(document);
        if (project)
            context = Internals(*project).GetEngineProject();
        else if (IV8Engine* const engine = Internals(*m_ide).GetEngine())
            context = engine->GetDefaultProject();
        m_inspector->Evaluate(context, expression, options, receiver);
    });
}

HRESULT KZybDebugger::ShowCallFrame(int index)
{
    // Stored before the checks, so that a frame without a module can still be selected and
    // evaluated in.
    m_selectedFrame = index;
    const KZybCallFrame* const frame = frameAt(index);
    if (!frame || !frame->module)
        return S_OK;

    // Whoever hears of the activation may change the list.
    const ComPtr<IKJSModuleCode> module = frame->module;
    const int line = frame->lineNumber;
    const int column = frame->columnNumber;
    module->Activate();
    if (IKZybModuleWindow* const window = module->GetWindow())
        window->SetVisible(true);
    module->SetCursorLine(line + 1);
    module->SetCursorColumn(column);
    Notify(*m_ide, NotifyId::CallFrameShown, m_ide);
    return S_OK;
}

bool KZybDebugger::SetBreakPointAtLocation(V8LocationBreakPoint* location, BSTR* breakpointId)
{
    if (!m_inspector || !location)
        return false;
    SetAttached(true);
    KSetBreakPointCallback callback(m_ide, *location);
    // The callback also writes the actual place back into `*location`, so the caller may find a
    // different line there afterwards.
    m_inspector->SetBreakpoint(location, &callback);
    if (callback.breakpointId.empty())
        return false;
    // Ownership of the string passes to the caller, who may pass null when the id is of no
    // interest.
    if (breakpointId)
        *breakpointId = MakeBstr(callback.breakpointId).release();
    return true;
}

bool KZybDebugger::RemoveBreakPoint(const char16_t* breakpointId)
{
    KRemoveBreakPointCallback callback;
    if (m_inspector)
        m_inspector->RemoveBreakpoint(breakpointId, &callback);
    // True means that the inspector has answered, even with an error; it does not prove that such
    // a breakpoint existed.
    return callback.done;
}

void KZybDebugger::OnPaused(const char16_t* json)
{
    // On resuming, the null text also parses to a null value, so no frames are added. The
    // notification still goes out and the selection returns to 0.
    if (!json)
        clearFrames();

    const Json::Value event = ParseJson(json);
    if (const Json::Value& entries = JsonMember(event, "callFrames"); entries.isArray()) {
        std::uint32_t remaining = entries.size();
        for (const Json::Value& entry : entries) {
            // Frames come innermost first, so `remaining` is the number of frames from this one to
            // the outermost. If a run began during a pause with 2 frames and now pauses with 5,
            // the first three see 5, 4 and 3. At 2 an empty entry goes in front of the fourth, to
            // separate the two runs.
            if (std::ranges::count(m_savedFrameCounts, remaining--) > 0)
                m_frames.emplace_back();
            appendFrame(entry);
        }
    }
    Notify(*m_ide, NotifyId::CallFramesChanged, m_ide);
    ShowCallFrame(0);
}

void KZybDebugger::OnConsoleMessage(const char16_t* json)
{
    const Json::Value event = ParseJson(json);
    const QString type = JsonToDisplayText(JsonMember(event, "type"));
    if (type == u"clear") {
        Notify(*m_ide, NotifyId::OutputCleared, m_ide);
        return;
    }

    const QString text = consoleText(JsonMember(event, "args"));
    // Without a sink only "log" reaches the user, through the IDE; warnings and errors are
    // dropped.
    if (!m_consoleSink) {
        if (type == u"log")
            m_ide->Notify281(MakeBstr(text).get());
    } else if (type == u"log") {
        m_consoleSink->Log(text);
    } else if (type == u"warning") {
        m_consoleSink->Warning(text);
    } else if (type == u"error" || type == u"errro") {
        m_consoleSink->Error(text);
    }
}

void KZybDebugger::FlushPendingText()
{
    // The member is emptied before the request goes out, so a repeated or nested call finds
    // nothing left to remove.
    if (const std::u16string id = std::exchange(m_pendingBreakpointId, {}); !id.empty())
        RemoveBreakPoint(id.c_str());
}

void KZybDebugger::SetAttached(bool active)
{
    // The inspector hears only of changes, while the wish is remembered even without an inspector.
    if (std::exchange(m_breakpointsActive, active) != active && m_inspector)
        m_inspector->SetBreakpointsActive(active);
}

// Switching them off makes the inspector forget a pause that was asked for and never reached.
void KZybDebugger::Detach()
{
    if (!m_breakpointsActive)
        return;
    SetAttached(false);
    SetAttached(true);
}

bool KZybDebugger::SyncWithProject()
{
    // True here means that there is nothing to do; false further down means that the step cannot
    // stop where it should.
    if (!m_breakAtStart)
        return true;
    const ComPtr<IKJSFunction> function = functionAtCursor();
    if (!function)
        return false;
    // m_pendingBreakpointId has room for one id, so an earlier breakpoint must go before a new one
    // overwrites it.
    FlushPendingText();

    // Needs no null check, because functionAtCursor finds a function only in an active project.
    IKJSProject* const project = m_ide->GetActiveProject();
    IV8Project* const engineProject = Internals(*project).GetEngineProject();
    if (!engineProject)
        return false;
    // The project asks again when its top level has run.
    if (project->GetState() != ProjectState::Started || project->IsCodeChanged())
        return true;
    return m_inspector
           && SetBreakpointOnFunctionCall(engineProject, function->GetName(), &m_pendingBreakpointId);
}

bool KZybDebugger::PushCallFrameCount()
{
    BSTR state = nullptr;
    if (m_inspector)
        m_inspector->GetPausedState(&state);
    // Takes over the string that GetPausedState allocated and frees it on return.
    const UniqueBstr json(state);
    if (!json)
        return false;

    const Json::Value event = ParseJson(json.get());
    const Json::Value& entries = JsonMember(event, "callFrames");
    // The number pushed is the depth of the pause that the new run begins in; OnPaused compares
    // later frame lists with it. The result tells KZybCallFrameGuard whether it has a count to
    // pop.
    if (entries.isArray())
        m_savedFrameCounts.push_back(entries.size());
    return entries.isArray();
}

bool KZybDebugger::GetRemoteObjectId(IV8Project* project, const char16_t* expression,
                                     std::u16string* objectId)
{
    KGetRemoteObjectIdCallback callback(m_ide);
    // Relies on the caller for an inspector; SyncWithProject tests for one before its request gets
    // here.
    m_inspector->Evaluate(project, expression, EvaluateOption::Silent, &callback);
    *objectId = callback.objectId;
    return !objectId->empty();
}

bool KZybDebugger::SetBreakpointOnFunctionCall(IV8Project* project, const char16_t* functionName,
                                               std::u16string* breakpointId)
{
    std::u16string objectId;
    // The inspector wants the function as a remote object, so its name is evaluated as an
    // expression to obtain an object id.
    if (!GetRemoteObjectId(project, functionName, &objectId))
        return false;
    SetAttached(true);
    KSetBreakpointOnFunctionCallCallback callback(m_ide);
    m_inspector->SetBreakpointOnFunctionCall(objectId.c_str(), &callback);
    *breakpointId = callback.breakpointId;
    return !breakpointId->empty();
}

bool KZybDebugger::OnNotify(zutNotify* notify)
{
    if (notify->id != NotifyId::zutDestroy)
        return true;
    // Frames of a deleted module stay in the list without it, so the indices of the others and the
    // selection remain valid.
    for (KZybCallFrame& frame : m_frames) {
        if (frame.module == notify->sender)
            frame.module = nullptr;
    }
    return true;
}

void KZybDebugger::appendFrame(const Json::Value& entry)
{
    const Json::Value& location = JsonMember(entry, "location");
    if (!location.isObject())
        return;
    KZybCallFrame frame{JsonToString(entry["functionName"]), JsonToString(entry["callFrameId"]),
                        JsonToString(location["scriptId"]), JsonToInt(location["lineNumber"]),
                        JsonToInt(location["columnNumber"])};

    // 0 is the script id of every project that has no script.
    const int scriptId = QStringView(frame.scriptId).toString().toInt();
    // The line goes in by pointer, and ShowCallFrame later uses whatever value
    // FindModuleByLocation leaves there.
    if (IKJSProject* const project = scriptId ? m_ide->GetProjects()->FindProject(scriptId) : nullptr)
        frame.module = Internals(*project).FindModuleByLocation(&frame.lineNumber);
    // Several frames often share a module. It is advised only once, to match the single
    // UnadviseSink in clearFrames.
    if (frame.module
        && std::ranges::count(m_watchedModules, frame.module, &ComPtr<IKJSModuleCode>::get) == 0) {
        frame.module->AdviseSink(this);
        m_watchedModules.emplace_back(frame.module);
    }
    m_frames.push_back(std::move(frame));
}

void KZybDebugger::clearFrames()
{
    m_frames.clear();
    // The list is emptied first and the loop walks the old contents, so a change to the member
    // during UnadviseSink cannot disturb it.
    for (const ComPtr<IKJSModuleCode>& module : std::exchange(m_watchedModules, {}))
        module->UnadviseSink(this);
}

const KZybCallFrame* KZybDebugger::frameAt(int index) const
{
    // The selection may point past the list, such as 0 when nothing is paused; callers then get
    // null.
    return index >= 0 && index < std::ssize(m_frames) ? &m_frames[index] : nullptr;
}

IKJSFunction* KZybDebugger::functionAtCursor() const
{
    IKJSProject* const project = m_ide->GetActiveProject();
    // Null without an active project, and also when the active module is not a code module.
    const ComPtr<IKJSModuleCode> module =
        Query<IKJSModuleCode>(project ? project->GetActiveModule() : nullptr);
    return module ? module->GetCurrentFunction() : nullptr;
}
