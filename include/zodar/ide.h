#pragma once

// The IDE root: the one object that a host creates, and through which it reaches everything else.
// Whatever these interfaces return is lent; the root owns it.

#include <com/bstr.h>
#include <zodar/host_application.h>
#include <zodar/host_document.h>

struct IKApiEventInfo;
struct IKDebugger;
struct IKJSProject;
struct IKJSProjects;
struct IKJSRecorder;
struct IKZybApiServiceEx;
struct IKZybViewWindows;
struct IV8ScriptLoader;
struct IZYBApiService;
struct IZYBExecTool;

enum class RunState : std::int32_t { Idle = 0, Running = 1, Paused = 2 };

// The switches of the two diagnostics. They are stored for the user, and are on until switched off.
struct IKZYBSettings
{
    virtual bool GetDisallowInvalidExpressionInGlobal() = 0;
    virtual HRESULT SetDisallowInvalidExpressionInGlobal(bool disallow) = 0;
    virtual bool GetDisallowIdRedeclaration() = 0;
    virtual HRESULT SetDisallowIdRedeclaration(bool disallow) = 0;

protected:
    ~IKZYBSettings() = default;
};

// Why the editor is about to come forward. IZYB::Notify292 asks with Pause too.
enum class ShowReason : std::int32_t { Exception = 0, Pause = 1 };

struct KShowRequest
{
    bool veto = false;
    ShowReason argument = ShowReason::Exception;
};

// Is asked before a script brings the editor forward. It is not counted, and removes itself before it goes.
struct IKShowHandler
{
    // False ends the pass: earlier handlers are not asked.
    virtual bool OnShowRequest(KShowRequest* request) = 0;

protected:
    ~IKShowHandler() = default;
};

struct IKJSIDE : IKCoreObject
{
    static constexpr IID kIid{"BD710081-F737-449A-A571-DA9A0320A352"};
    // The key of the filter that is the editor's main window.
    static constexpr int kMainWindowFilter = 3;

    virtual HRESULT ShowIDE() = 0;
    virtual HRESULT Notify276() = 0;
    // Loads the user-interface library and has it make the main window, as far as that is possible.
    virtual HRESULT EnsureMainWindow() = 0;
    virtual HRESULT Notify277() = 0;
    // S_DOCUMENT_DAMAGED when it opened a project from a damaged document, which NotifyId::DocumentDamaged
    // has described.
    virtual HRESULT OnDocumentEvent(IKHostDocument* document, DocumentEvent event) = 0;
    virtual IKJSProjects* GetProjects() = 0;
    // Else the first; null when there is none.
    virtual IKJSProject* GetActiveProject() = 0;
    // Sends a line to the editor's output. A BSTR, so that zero units in it are output too.
    virtual HRESULT Notify281(BSTR text) = 0;
    virtual RunState GetRunState() = 0;
    virtual IKDebugger* GetDebugger() = 0;
    // That of the project documents it writes.
    virtual const char16_t* GetVersion() = 0;
    virtual IKApiEventInfo* GetApiEventInfo() = 0;
    virtual IKJSRecorder* GetRecorder() = 0;
    virtual IKZYBSettings* GetSettings() = 0;
    virtual IZYBExecTool* GetExecTool() = 0;
    // While they are blocked, CallHandlers() refuses without asking.
    virtual HRESULT SetHandlersBlocked(int blocked) = 0;
    // Whether a macro of any project had the shortcut.
    virtual bool RunMacroByShortcut(char16_t character) = 0;
    // The handler added last is asked first.
    virtual HRESULT AddHandler(IKShowHandler* handler) = 0;
    virtual HRESULT RemoveHandler(IKShowHandler* handler) = 0;
    // True when none vetoes.
    virtual bool CallHandlers(ShowReason argument) = 0;
    // The editor's answer to EditorQuestion, or 0.
    virtual int QueryInt307() = 0;
    virtual IKZybViewWindows* GetViewWindows() = 0;
    virtual HRESULT CallNativeAddons(void* argument) = 0;
    virtual int GetHostValue() = 0;
    virtual HRESULT SetHostValue(int value) = 0;
    virtual bool IsExecutionDisabled() = 0;
    virtual HRESULT SetExecutionDisabled(bool disabled) = 0;
    // IsExecutionDisabled(), after telling the editor if it is.
    virtual bool CheckExecutionDisabled() = 0;
    virtual IKZybApiServiceEx* GetApiServiceEx() = 0;
    // Asks the user; false when nobody answers.
    virtual bool ConfirmLibraryLoad(const char16_t* path) = 0;

protected:
    ~IKJSIDE() override = default;
};

enum class HostCommandId : std::int32_t {
    Nothing = 0,
    LoadBuiltinScripts = 1,
    Paused = 2,
    Resumed = 3,
    ConsoleEvent = 4,
};

struct HostCommand
{
    HostCommandId command = HostCommandId::Nothing;
    IV8ScriptLoader* loader = nullptr;  // for LoadBuiltinScripts
    const char16_t* argument = nullptr; // for Paused and ConsoleEvent: the inspector's event, as JSON
};

// The root as the host and the engine drive it. The Notify… operations and ShowAt answer false when a
// receiver stopped them.
struct IZYB : IUnknown
{
    static constexpr IID kIid{"AD0444B4-3E34-46C3-B531-D73B61CC64C2"};

    // False for an unknown command.
    virtual bool ExecuteCommand(const HostCommand* command) = 0;
    // A line for the editor's output, as NotifyId::OutputText carries it.
    virtual bool Notify281(BSTR text) = 0;
    // Shows the editor, and passes it the two texts.
    virtual bool ShowAt(const char16_t* first, const char16_t* second) = 0;
    virtual IZYBApiService* GetApiService() = 0;
    // Only when no handler vetoes.
    virtual bool Notify292() = 0;
    virtual bool Notify293() = 0;
    virtual bool IsExecutionDisabled() = 0;

protected:
    ~IZYB() = default;
};

extern "C" {
// Makes the IDE root below `host`. `*ide` is set before the host hears of it. The caller owns one reference,
// and ends the root with Close() and then Release(). `globals` may be null; the host's global callbacks get
// it back.
ZODAR_API HRESULT CreateZYB(IKApplication* host, IUnknown* globals, int value, IKJSIDE** ide);

// The entry point of the user-interface library. The caller owns `*window`, which hears all that is announced
// on the root.
ZODAR_API HRESULT CreateZYBMainWindow(IKJSIDE* ide, IKNotifyFilter** window);
}
