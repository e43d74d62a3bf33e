// Compiling and running. The engine knows one script, in which each code module takes as many lines as it
// has.

#include "analysis/assist/diagnostics.h"
#include "bridge/debugger/debugger.h"
#include "project/project.h"

#include <suite/translation.h>
#include <zodar/execution.h>
#include <zodar/host_api.h>
#include <zodar/module_file_lines.h>

#include <stdexcept>

namespace {

// The arguments of an event in the order of its parameters, still the caller's. Nothing when they are amiss.
std::optional<std::vector<VARIANT>> inScriptOrder(const DISPPARAMS& given)
{
    // The counts are checked against the arrays first, because the loop indexes both of them
    // without further tests.
    if (given.cNamedArgs > given.cArgs || (given.cArgs > 0 && !given.rgvarg)
        || (given.cNamedArgs > 0 && !given.rgdispidNamedArgs))
        return std::nullopt;

    // The new elements are zeroed, which is VT_EMPTY, so a slot that no argument fills reaches the
    // script as an empty value.
    std::vector<VARIANT> arguments(given.cArgs);
    for (std::uint32_t index = 0; index < given.cArgs; ++index) {
        // COM passes positional arguments last to first, with the named ones ahead of them and
        // their positions in rgdispidNamedArgs. With three arguments, the first named with id 2,
        // the slots are 2, 1 and 0.
        const std::int64_t slot =
            index < given.cNamedArgs ? std::int64_t{given.rgdispidNamedArgs[index]} : given.cArgs - 1 - index;
        // Refuses ids that are no parameter position, among them negative ones such as
        // DISPID_PROPERTYPUT.
        if (slot < 0 || slot >= given.cArgs)
            return std::nullopt;
        if (given.rgvarg[index].vt != VT_VARIANT)
            arguments[slot] = given.rgvarg[index];
    }
    return arguments;
}

} // namespace

// Hears how one call into the engine goes.
class KZybProject::ExecCallback final : public IZYBExecuteHandle
{
public:
    // One callback serves one call of callEngine, so failed() starts out false each time.
    explicit ExecCallback(KZybProject& project) : m_project(project) {}

    bool failed() const { return m_failed; }

    HRESULT OnMessage(const char16_t* text) override
    {
        return m_project.m_ide->Notify281(MakeBstr(QStringView(text)).get());
    }
    void OnException(BSTR message, const V8ExceptionDetail* detail) override
    {
        // Kept apart from the engine's own answer: compiling and running the top level count as
        // failed once an exception was heard, even if the engine reports success.
        m_failed = true;
        m_project.OnUncaughtException(message, detail);
    }

private:
    bool m_failed = false;
    KZybProject& m_project;
};

// Runs `step(callback)`, which answers whether it succeeded. An engine that throws cannot be trusted again,
// so that disables execution for the whole root.
template <class Step>
bool KZybProject::callEngine(Step step)
{
    if (!m_engineProject || IsClosing())
        return false;
    try {
        ExecCallback callback(*this);
        return step(callback);
    } catch (const std::runtime_error&) {
        m_ide->SetExecutionDisabled(true);
        m_ide->CheckExecutionDisabled();
        return false;
    }
}

HRESULT KZybProject::Compile()
{
    const ComPtr self(this);
    return !m_ide->CheckExecutionDisabled() && CompileProject() ? S_OK : E_FAIL;
}

HRESULT KZybProject::PrepareExecution()
{
    const ComPtr self(this);
    if (m_ide->CheckExecutionDisabled())
        return E_FAIL;
    // Compiling releases the current script, so a project that is paused inside its own engine
    // scope is left alone.
    if (m_ide->GetRunState() == RunState::Paused && IsEngineScopeActive())
        return E_ABORT;

    // Covers what has no usable script. A project that is Started and unchanged skips both the
    // compiling and the top level and answers S_OK at once.
    const bool needsCompile =
        IsCodeChanged() || m_state == ProjectState::None || m_state == ProjectState::Failed;
    if (needsCompile && !CompileProject())
        return E_FAIL;
    // Only a freshly Compiled script still has its top level to run. Without an engine
    // CompileProject succeeds and the state does not become Compiled, so nothing is run.
    return m_state != ProjectState::Compiled || runTopLevel() ? S_OK : E_FAIL;
}

HRESULT KZybProject::RunMacro(const char16_t* name, VARIANT* arguments, int count, VARIANT* result,
                              IKJSFunction* picked)
{
    const ComPtr self(this);
    if (m_ide->CheckExecutionDisabled())
        return E_FAIL;
    if (!CanRunMacros()) {
        Notify(*m_ide, NotifyId::RunRefusedByDocument, this);
        return E_FAIL;
    }
    if (!name || !m_engineProject)
        return E_FAIL;

    // Both guards are in place before PrepareExecution, because that may already run the script's
    // top level.
    const KZybCallFrameGuard callFrames(GetDebugger());
    const ExecutionScope run(*m_ide->GetExecTool(), *this);
    // m_scriptId is read when the lambda runs, not here, since PrepareExecution may compile and
    // give the script a new id.
    const auto call = [&](ExecCallback& callback) {
        return m_engineProject->CallFunction(m_scriptId, name, arguments, count, result, &callback);
    };
    const bool prepared = SUCCEEDED(PrepareExecution()) && m_scriptId != 0;
    // The order matters: the hidden test comes only after a successful preparation, and isHidden
    // reports the reason itself before the call is dropped.
    return prepared && !(picked && isHidden(*picked)) && callEngine(call) ? S_OK : E_FAIL;
}

HRESULT KZybProject::Evaluate(const char16_t* expression, VARIANT* result)
{
    const ComPtr self(this);
    if (m_ide->CheckExecutionDisabled())
        return E_FAIL;

    // Nothing is compiled or prepared here; the expression meets the engine's project as it
    // stands.
    const ExecutionScope run(*m_ide->GetExecTool(), *this);
    const auto evaluate = [&](ExecCallback& callback) {
        return m_engineProject->Evaluate(expression, result, &callback);
    };
    return callEngine(evaluate) ? S_OK : E_FAIL;
}

HRESULT KZybProject::CallEventHandler(const char16_t* name, DISPPARAMS* arguments, VARIANT* result,
                                      EXCEPINFO*, std::uint32_t*)
{
    const ComPtr self(this);
    RebuildFunctions();
    IKJSFunction* const function = m_functions->FindByName(name);
    // Null arguments count as none. The ordered values are plain copies that still belong to the
    // caller, so they are not cleared here.
    std::optional ordered = inScriptOrder(arguments ? *arguments : DISPPARAMS());
    if (!function || !ordered)
        return E_FAIL;
    return function->Run(ordered->data(), static_cast<int>(ordered->size()), result);
}

HRESULT KZybProject::EnterEngineScope()
{
    if (m_engineProject)
        m_engineProject->GetExecutionScope()->Enter();
    return S_OK;
}

HRESULT KZybProject::LeaveEngineScope()
{
    if (m_engineProject)
        m_engineProject->GetExecutionScope()->Leave();
    return S_OK;
}

bool KZybProject::IsEngineScopeActive()
{
    return m_engineProject && m_engineProject->GetExecutionScope()->IsActive();
}

HRESULT KZybProject::OnExecutionBegin()
{
    // takeJoinedScript removes the modules' breakpoints from the engine, so they are set again
    // here, provided that the script still matches the code.
    if (m_state == ProjectState::Started && !IsCodeChanged())
        RestoreBreakPoints();
    if (IJSHostService* const service = m_ide->GetHostService())
        service->OnExecutionBegin();
    m_ide->CountExecution();
    return S_OK;
}

HRESULT KZybProject::OnExecutionEnd()
{
    GetDebugger()->Detach();
    if (IJSHostService* const service = m_ide->GetHostService())
        service->OnExecutionEnd();
    return S_OK;
}

HRESULT KZybProject::BeforeRun(bool ofMacro)
{
    const ComPtr self(this);
    if (QueryHostState() != 0 && !ofMacro)
        GetDebugger()->PrepareRun();
    if (IKDocumentControls* const controls = m_document ? m_document->GetControls(true) : nullptr)
        controls->PrepareRun(ofMacro, m_document);
    return S_OK;
}

int KZybProject::QueryHostState()
{
    IKDocumentState* const state = m_document ? m_document->GetStateObject() : nullptr;
    return state ? state->Query() : 0;
}

HRESULT KZybProject::ResetState()
{
    // With this state the next PrepareExecution compiles again, even if no code has changed.
    m_state = ProjectState::None;
    return S_OK;
}

// The engine calls a function by its name, and of the functions that the top level declares under one name
// only the last is ever made. So an earlier one is refused, with the place of the one that would run.
bool KZybProject::isHidden(IKJSFunction& picked)
{
    int start = 0;
    int end = 0;
    const ComPtr module(picked.GetModule());
    // A function whose module or range is unknown cannot be compared, so it is let through.
    if (!module || picked.GetRange(&start, &end) != S_OK)
        return false;

    RebuildFunctions();
    ComPtr<IKJSFunction> last;
    for (int index = 0; IKJSFunction* const each = m_functions->GetItem(index); ++index) {
        // Each match replaces the one before, so `last` ends as the final function of that name in
        // the list.
        if (QStringView(each->GetName()) == QStringView(picked.GetName()))
            last = each;
    }
    int lastStart = 0;
    const ComPtr lastModule(last ? last->GetModule() : nullptr);
    // Compared by module and start offset, not by pointer, because after the rebuild another
    // object may stand for the same function.
    if (!lastModule || last->GetRange(&lastStart, &end) != S_OK
        || (lastModule.get() == module.get() && lastStart == start))
        return false;

    // As the report's own place counts them: the lines of the module's file, where it came from one.
    const auto place = [](IKJSModuleCode& where, int offset) {
        const int line = FileLineOf(where, where.GetDocument()->FindBlock(offset).blockNumber());
        return QStringView(where.GetName()).toString() + u':' + QString::number(line + 1);
    };
    // The three values go into one arg call, which replaces all the markers at once; a "%2" inside
    // a name would not be filled in by the next value.
    const QString message =
        QStringView(vrx::kCachedTr("zodar", "The %1 at %2 cannot run: the one at %3 takes its name",
                                   "TxZYB_MACRO_HIDDEN"))
            .toString()
            .arg(QStringView(picked.GetName()), place(*module, start), place(*lastModule, lastStart));
    reportAt(*module, start, message);
    return true;
}

// Without an engine there is nothing to compile, and nothing to fail.
bool KZybProject::CompileProject()
{
    if (!m_engineProject)
        return true;

    const bool compiled = callEngine([this](ExecCallback& callback) {
        const QString script = takeJoinedScript();
        releaseScript();
        // Set before the engine compiles. OnUncaughtException compares script ids only in the
        // Started state, and m_scriptId is 0 at this point, so an error in a project compiled
        // again would otherwise not be traced to its module.
        m_state = ProjectState::Compiled;
        m_scriptId = m_engineProject->Compile(Utf16(script), GetName(), &callback);
        // The diagnostics run last, only on a script that the engine accepted.
        return m_scriptId != 0 && !callback.failed() && passesDiagnostics();
    });
    if (!compiled)
        m_state = ProjectState::Failed;
    return compiled;
}

// A violation drops the compiled script.
bool KZybProject::passesDiagnostics()
{
    const KJSCustomCompiler::Findings findings = KJSCustomCompiler::Run(*this);
    if (!findings.isClean())
        releaseScript();
    else if (findings.seenDebugger)
        GetDebugger()->SetAttached(true);
    return findings.isClean();
}

// From here on the modules count as unchanged, and none of their breakpoints is in the engine.
QString KZybProject::takeJoinedScript()
{
    QString script;
    for (const ComPtr<KZybModuleCode>& module : codeModules()) {
        script.append(module->GetDocument()->ToPlainText()).append('\n');
        module->RemoveEngineBreakPoints();
    }
    // Forms are included. The marks are cleared before the outcome is known; if compiling fails,
    // it is the Failed state that makes the next PrepareExecution try again.
    for (const ComPtr<IKJSModuleBase>& module : m_modules->Items())
        module->SetChanged(false);
    m_codeModuleRemoved = false;
    // Has to be built from exactly the text that the engine is given, or translated lines would be
    // off.
    m_engineLines = KEngineLines(script);
    return script;
}

void KZybProject::releaseScript()
{
    // The id is set to 0 before the release, so a second call does nothing.
    if (const int scriptId = std::exchange(m_scriptId, 0))
        m_engineProject->ReleaseScript(scriptId);
}

bool KZybProject::runTopLevel()
{
    const auto reset = [this](ExecCallback&) {
        m_engineProject->Reset();
        return true;
    };
    const auto run = [this](ExecCallback& callback) {
        const bool completed = m_engineProject->RunTopLevel(m_scriptId, this, &callback);
        // Runs whether or not the top level completed.
        GetDebugger()->SyncWithProject();
        return completed && !callback.failed();
    };

    // Set before the run, because SetBreakPoint and the restoring in OnExecutionBegin work only
    // from this state on.
    m_state = ProjectState::Started;
    bool succeeded = callEngine(reset);
    if (succeeded) {
        const ExecutionScope scope(*m_ide->GetExecTool(), *this);
        succeeded = callEngine(run);
    }
    // The state is checked again because code that ran meanwhile may have changed it, for instance
    // through ResetState; that newer state is kept.
    if (!succeeded && m_state == ProjectState::Started)
        m_state = ProjectState::Failed;
    return succeeded;
}
