/*
 * Declares the root object that the host and the inner parts of the macro environment share. It
 * offers a public interface and an internal one, through which the engine, the debugger and the
 * service objects are reached. Small getters hand out members that the root owns, while other
 * objects are made when first asked for. Init must follow creation, since it attaches the host,
 * sets up the child lists and makes the debugger.
 */
#pragma once

#include "core/internals.h"
#include "project/events/event_info.h"
#include "project/projects.h"
#include "project/recorder.h"
#include "project/view_window.h"
#include "root/exec_tool.h"
#include "root/host_interface.h"
#include "root/settings.h"

#include <zodar/engine.h>

#include <deque>

// The root of the macro environment. Its parent, and the root of its tree, is the host application.
class KJSIDE : public KCoreObject<IKJSIDEInternals>
{
public:
    KJSIDE();
    ~KJSIDE() override;
    // To be called once, right after creation; until then there is no host and both debugger
    // getters return null.
    void Init(IKApplication* host, IUnknown* globals, int value);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    void OnDetached() override;

    // IKJSIDE
    HRESULT ShowIDE() override;
    HRESULT Notify276() override { return announce(NotifyId::RelayedRequest276); }
    HRESULT EnsureMainWindow() override;
    HRESULT Notify277() override { return announce(NotifyId::RelayedRequest277); }
    HRESULT OnDocumentEvent(IKHostDocument* document, DocumentEvent event) override;
    IKJSProjects* GetProjects() override { return m_projects.get(); }
    IKJSProject* GetActiveProject() override { return m_projects->GetActiveProject(); }
    HRESULT Notify281(BSTR text) override;
    RunState GetRunState() override;
    IKDebugger* GetDebugger() override;
    const char16_t* GetVersion() override { return u"2.0"; }
    // Points into this object, as do the recorder, settings and tool getters below, so the pointer
    // is good only while the root lives.
    IKApiEventInfo* GetApiEventInfo() override { return &m_eventInfo; }
    IKJSRecorder* GetRecorder() override { return &m_recorder; }
    IKZYBSettings* GetSettings() override { return &m_settings; }
    IZYBExecTool* GetExecTool() override { return &m_execTool; }
    HRESULT SetHandlersBlocked(int blocked) override;
    bool RunMacroByShortcut(char16_t character) override;
    HRESULT AddHandler(IKShowHandler* handler) override;
    HRESULT RemoveHandler(IKShowHandler* handler) override;
    bool CallHandlers(ShowReason argument) override;
    int QueryInt307() override;
    IKZybViewWindows* GetViewWindows() override { return m_viewWindows.get(); }
    HRESULT CallNativeAddons(void* argument) override;
    int GetHostValue() override { return m_hostValue; }
    HRESULT SetHostValue(int value) override;
    // Reads the flag quietly; CheckExecutionDisabled also brings up the main window and notifies
    // when it is set.
    bool IsExecutionDisabled() override { return m_executionDisabled; }
    HRESULT SetExecutionDisabled(bool disabled) override;
    bool CheckExecutionDisabled() override;
    IKZybApiServiceEx* GetApiServiceEx() override;
    bool ConfirmLibraryLoad(const char16_t* path) override;

    // IKJSIDEInternals
    IZYB* GetHostInterface() override { return &m_hostInterface; }
    // Null when the engine cannot be loaded, or when closing has dropped it.
    IV8Engine* GetEngine() override;
    IKJSProject* FindProjectById(IV8Project* engineProject) override;
    IUnknown* GetHostGlobals() override { return m_hostGlobals.get(); }
    KZybDebugger* GetDebuggerObject() override { return m_debugger.get(); }
    KZybApiService* GetApiServiceObject() override;
    KZybNativeAddons* GetNativeAddonTable() override;
    KIpcHostAppConnector* GetHostAppConnector() override;
    IJSHostService* GetHostService() override;
    void CountExecution() override;

    // Null once the root is closed.
    IKApplication* GetHostApplication() { return ParentAs<IKApplication>(*this); }
    // Brings the editor forward, and tells it why.
    void ShowEditor(NotifyId reason);

private:
    HRESULT announce(NotifyId id);
    HRESULT onDocumentOpened(IKHostDocument& document, DocumentEvent kind);

    // They go in the opposite order, so each may use those above it to its end.
    KZybHostInterface m_hostInterface{*this};
    // Empty until GetEngine loads it, and again after OnDetached.
    ComPtr<IV8Engine> m_engine;
    const ComPtr<KZybProjects> m_projects = nubo::KComObject<KZybProjects>::Create();
    const ComPtr<KZybViewWindows> m_viewWindows = nubo::KComObject<KZybViewWindows>::Create();
    ComPtr<IUnknown> m_hostGlobals;
    KZybApiEventInfo m_eventInfo;
    KZybRecorder m_recorder;
    std::unique_ptr<KZybDebugger> m_debugger;
    KZYBExecTool m_execTool{*this};
    KZybSettings m_settings;
    // Not owned, newest first, without duplicates.
    std::deque<IKShowHandler*> m_handlers;
    // Null until its getter is first called, like the two below it.
    std::unique_ptr<KZybApiService> m_apiService;
    std::unique_ptr<KZybNativeAddons> m_nativeAddons;
    std::unique_ptr<KIpcHostAppConnector> m_connector;

    // Runs begun under this root; the first is stored at once, the rest on detach.
    int m_runCount = 0;
    int m_hostValue = 0;
    // Keeps repeated ShowIDE calls from being counted: one root adds at most 1 to the shown count.
    bool m_shownOnce = false;
    // While set, CallHandlers returns false and asks nobody.
    bool m_handlersBlocked = false;
    bool m_executionDisabled = false;
};
