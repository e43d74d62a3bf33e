/*
 * Builds the root object of the macro environment, ties it to the host application and passes
 * requests between host, editor, projects and script engine. CreateZYB makes the object, and Init
 * attaches it to the host before the child lists, engine and debugger are set up. Document events
 * from the host go through OnDocumentEvent to the matching project; news goes out through Notify.
 * The engine and the service objects are made on first request, and OnDetached ends pending work
 * before it drops the engine.
 */
#include "root/ide.h"

#include "bridge/addons/native_addons.h"
#include "bridge/debugger/debugger.h"
#include "bridge/ipc/connector.h"
#include "root/loaders.h"
#include "root/usage_counters.h"
#include "scriptapi/core/api_service.h"

#include <zodar/host_api.h>

HRESULT CreateZYB(IKApplication* host, IUnknown* globals, int value, IKJSIDE** ide)
{
    if (!ide)
        return E_INVALIDARG;
    // The caller's reference comes from a second ComPtr, so `root` stays usable for Init and drops
    // its own reference on return.
    const ComPtr root = nubo::KComObject<KJSIDE>::Create();
    *ide = ComPtr(root).detach();
    root->Init(host, globals, value);
    return S_OK;
}

KJSIDE::KJSIDE() = default;
KJSIDE::~KJSIDE() = default;

void KJSIDE::Init(IKApplication* host, IUnknown* globals, int value)
{
    m_hostGlobals = globals;
    m_hostValue = value;
    Attach(host, host);
    InitChild(*m_projects, *this);
    InitChild(*m_viewWindows, *this);

    IV8Engine* const engine = GetEngine();
    // The engine may fail to load; the debugger is then made all the same, with a null inspector.
    m_debugger = std::make_unique<KZybDebugger>(engine ? engine->GetInspector() : nullptr, this);

    if (IKApplicationServices* const services = host ? host->GetApplicationServices() : nullptr)
        ReportUsage(*services);
}

HRESULT KJSIDE::QueryInterface(const IID& iid, void** object)
{
    return iid == IZYB::kIid ? AnswerQuery<IZYB>(&m_hostInterface, iid, object)
                             : AnswerQuery<IKJSIDE, IKCoreObject>(this, iid, object);
}

void KJSIDE::OnDetached()
{
    m_execTool.EndPending();
    m_engine.reset();
    // The first run was counted when it began.
    if (m_runCount > 1)
        UpdateUsageCounters(m_runCount - 1, 0);
    // Read from the field and not through GetApiServiceObject, which would create the service just
    // to shut it down.
    if (IJSHostService* const service = m_apiService ? m_apiService->GetHostService() : nullptr)
        service->OnShutDown();
}

HRESULT KJSIDE::ShowIDE()
{
    // Listeners run inside ShowEditor and could drop the last outside reference, yet m_shownOnce
    // is used afterwards.
    const ComPtr self(this);
    ShowEditor(NotifyId::EditorShown);
    if (!std::exchange(m_shownOnce, true))
        UpdateUsageCounters(0, 1);
    return S_OK;
}

// The window doubles as a notification filter, so an occupied kMainWindowFilter slot means that it
// is loaded. ShowEditor, CheckExecutionDisabled and ConfirmLibraryLoad call this before they
// notify, so that the window is there to hear them.
HRESULT KJSIDE::EnsureMainWindow()
{
    const ComPtr host(GetHostApplication());
    if (GetFilter(kMainWindowFilter) || !host || !host->GetApplicationServices())
        return S_OK;

    const ComPtr self(this);
    SetFilter(kMainWindowFilter, LoadMainWindow(*this).get());
    // Projects may have been opened before the window came, so it is told of each one now, and
    // then of the active one.
    if (host->ShouldAnnounceProjects()) {
        for (const ComPtr<IKJSProject>& project : m_projects->Items())
            AnnounceProject(*this, *project);
        Notify(*this, NotifyId::ProjectsAnnounced, GetActiveProject());
    }
    return S_OK;
}

HRESULT KJSIDE::OnDocumentEvent(IKHostDocument* document, DocumentEvent event)
{
    const ComPtr self(this);
    // Null for a document without a project; Closed, Renamed and Activated then do nothing and
    // return S_OK.
    const ComPtr project(m_projects->GetItemById(document));
    switch (event) {
    case DocumentEvent::Opened:
    case DocumentEvent::OpenedBare:
    case DocumentEvent::OpenedWithoutEvents:
        return document ? onDocumentOpened(*document, event) : E_INVALIDARG;
    case DocumentEvent::Closed:
        return project ? project->Close() : S_OK;
    case DocumentEvent::Renamed:
        if (project)
            Notify(*this, NotifyId::ProjectRenamed, project.get());
        return S_OK;
    case DocumentEvent::Activated:
        return project ? project->ActivateProject() : S_OK;
    }
    return S_OK;
}

HRESULT KJSIDE::Notify281(BSTR text)
{
    m_hostInterface.Notify281(text);
    return S_OK;
}

RunState KJSIDE::GetRunState()
{
    if (m_hostInterface.IsPaused())
        return RunState::Paused;
    return m_execTool.IsRunning() ? RunState::Running : RunState::Idle;
}

IKDebugger* KJSIDE::GetDebugger()
{
    return m_debugger.get();
}

HRESULT KJSIDE::SetHandlersBlocked(int blocked)
{
    m_handlersBlocked = blocked != 0;
    Notify<NotifyId::HandlersBlockedChanged>(*this, this, blocked);
    return S_OK;
}

bool KJSIDE::RunMacroByShortcut(char16_t character)
{
    return std::ranges::any_of(m_projects->Items(), [character](const ComPtr<IKJSProject>& project) {
        return project->RunMacroByShortcut(character);
    });
}

HRESULT KJSIDE::AddHandler(IKShowHandler* handler)
{
    if (!handler)
        return E_INVALIDARG;
    // The newest goes first: after adding A and then B, B is asked before A. Adding a handler
    // again keeps its place. The list holds plain pointers, so a handler must be removed before it
    // dies.
    if (std::ranges::count(m_handlers, handler) == 0)
        m_handlers.push_front(handler);
    return S_OK;
}

HRESULT KJSIDE::RemoveHandler(IKShowHandler* handler)
{
    if (!handler)
        return E_INVALIDARG;
    std::erase(m_handlers, handler);
    return S_OK;
}

// Returns true unless `veto` is set at the end; while handlers are blocked it returns false and
// asks nobody. A handler that returns false ends the round, but that alone does not make the
// answer false.
bool KJSIDE::CallHandlers(ShowReason argument)
{
    if (m_handlersBlocked)
        return false;

    const ComPtr self(this);
    KShowRequest request{false, argument};
    // A handler may remove itself, or one that is yet to be asked.
    for (IKShowHandler* const handler : std::deque(m_handlers)) {
        if (std::ranges::count(m_handlers, handler) > 0 && !handler->OnShowRequest(&request))
            break;
    }
    return !request.veto;
}

int KJSIDE::QueryInt307()
{
    int answer = 0;
    Notify<NotifyId::EditorQuestion>(*this, this, &answer);
    return answer;
}

HRESULT KJSIDE::CallNativeAddons(void* argument)
{
    if (m_apiService)
        m_apiService->NotifyAddons(argument);
    return S_OK;
}

HRESULT KJSIDE::SetHostValue(int value)
{
    m_hostValue = value;
    return S_OK;
}

HRESULT KJSIDE::SetExecutionDisabled(bool disabled)
{
    m_executionDisabled = disabled;
    return S_OK;
}

bool KJSIDE::CheckExecutionDisabled()
{
    if (!m_executionDisabled)
        return false;
    const ComPtr self(this);
    EnsureMainWindow();
    announce(NotifyId::ExecutionDisabled);
    // Read again after the notice: a listener may have called SetExecutionDisabled(false)
    // meanwhile, and the caller then gets false.
    return m_executionDisabled;
}

IKZybApiServiceEx* KJSIDE::GetApiServiceEx()
{
    return GetApiServiceObject();
}

bool KJSIDE::ConfirmLibraryLoad(const char16_t* path)
{
    const ComPtr self(this);
    EnsureMainWindow();
    bool answer = false;
    Notify<NotifyId::ConfirmLibraryLoad>(*this, this, &answer, path);
    return answer;
}

// Loaded on first use and kept. A failed load leaves m_engine null, so the next call tries again,
// but not once the root is closing.
IV8Engine* KJSIDE::GetEngine()
{
    if (!m_engine && !IsClosing())
        m_engine = LoadEngine(m_hostInterface);
    return m_engine.get();
}

IKJSProject* KJSIDE::FindProjectById(IV8Project* engineProject)
{
    return m_projects->FindItem([engineProject](IKJSProject* project) {
        // Without the null test, a null argument would match the first project that has no engine
        // project.
        return engineProject && Internals(*project).GetEngineProject() == engineProject;
    });
}

KZybApiService* KJSIDE::GetApiServiceObject()
{
    if (!m_apiService)
        m_apiService = std::make_unique<KZybApiService>(*this);
    return m_apiService.get();
}

KZybNativeAddons* KJSIDE::GetNativeAddonTable()
{
    if (!m_nativeAddons)
        m_nativeAddons = std::make_unique<KZybNativeAddons>(*this);
    return m_nativeAddons.get();
}

KIpcHostAppConnector* KJSIDE::GetHostAppConnector()
{
    IKApplication* const host = GetHostApplication();
    if (host && !m_connector)
        m_connector = std::make_unique<KIpcHostAppConnector>(*host, GetHostService());
    return host ? m_connector.get() : nullptr;
}

IJSHostService* KJSIDE::GetHostService()
{
    return HasParent() ? GetApiServiceObject()->GetHostService() : nullptr;
}

void KJSIDE::CountExecution()
{
    // Of five runs, the first adds 1 to the stored count at once and OnDetached adds the other
    // four, which spares a write to the store on each run.
    if (m_runCount++ == 0)
        UpdateUsageCounters(1, 0);
}

void KJSIDE::ShowEditor(NotifyId reason)
{
    if (IKApplication* const host = GetHostApplication())
        host->PrepareShowIDE(0, 0, 0);
    EnsureMainWindow();
    announce(reason);
}

HRESULT KJSIDE::announce(NotifyId id)
{
    Notify(*this, id, this);
    return S_OK;
}

HRESULT KJSIDE::onDocumentOpened(IKHostDocument& document, DocumentEvent kind)
{
    ComPtr project(m_projects->GetItemById(&document));
    // Taken before the project is made, because it decides below whether the host service hears of
    // a creation.
    const bool isNew = !project;
    DocumentDamages damage;
    if (isNew) {
        const ComPtr stored = document.GetMacroStream();
        project = stored ? m_projects->OpenProject(&document, kind, *stored, &damage)
                         : m_projects->AddProject(&document, kind);
    } else if (kind == DocumentEvent::OpenedWithoutEvents) {
        project->DisconnectEvents();
    }
    if (!project)
        return E_FAIL;

    if (document.ClearsProjectMode())
        project->SetMode(0);
    if (IJSHostService* const service = isNew ? GetHostService() : nullptr)
        service->OnProjectCreated(&document);
    // Even with a damaged stream the project exists and the host service was told; the code only
    // passes the damage on.
    return damage ? S_DOCUMENT_DAMAGED : S_OK;
}
