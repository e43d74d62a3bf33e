#pragma once

// A project: the macros of one host document. Objects and texts that these interfaces return are lent, unless
// an operation says otherwise.

#include <com/dispatch.h>
#include <zodar/host_document.h>
#include <zodar/module.h>

#include <QByteArray>

struct EXCEPINFO;
struct IKJSCodeAnalyzer;
struct IKJSProjFuncs;

// What SaveToStream() answers for a text that the project document cannot hold.
inline constexpr HRESULT E_NO_UNICODE_TRANSLATION = MakeResult(0x80070459);

enum class ProjectState : std::int32_t {
    None = 0,     // nothing is compiled, or the script was set aside
    Compiled = 1, // its top level has yet to run
    Started = 2,  // its top level is running, or has run
    Failed = 3,   // compiling it or running its top level failed
};

// The editor reads and writes these fields directly.
struct ProjectProperty
{
    // The unlock state once the user has given the password. It is not stored.
    static constexpr std::int32_t kUnlocked = 2;

    bool IsLocked() const { return lock && !password.isEmpty() && unlockState != kUnlocked; }

    QString firstText; // this and thirdText are the editor's own, and are not stored
    QString description;
    QString thirdText;
    QByteArray password; // whatever the editor checks a password against; stored as it is
    std::int32_t unlockState = 0;
    bool lock = false;
};

struct IKJSProject : IKCoreObject
{
    static constexpr IID kIid{"A1345987-E414-43FB-AFD5-F29CCE21F7B2"};

    virtual const char16_t* GetName() = 0;
    // A name that fails CheckName() changes nothing, and is announced as NameRejected.
    virtual HRESULT SetName(const char16_t* name) = 0;
    // Null once the project is closed.
    virtual IKHostDocument* GetHost() = 0;
    virtual IKJSModules* GetModules() = 0;
    // Else the first; null when there is none.
    virtual IKJSModuleBase* GetActiveModule() = 0;
    // `*stream` must be null, else E_INVALIDARG. The caller owns the stream that it receives. A project
    // without content leaves it null, and so does E_NO_UNICODE_TRANSLATION: a text of the project, such as a
    // module's, holds a lone surrogate, which the document cannot hold.
    virtual HRESULT SaveToStream(IStream** stream) = 0;
    virtual HRESULT ActivateProject() = 0;

    // Joins the code modules into one script, compiles it and applies the diagnostics.
    virtual HRESULT Compile() = 0;
    // Compiles, and runs the top level, as far as that is not done. E_ABORT while the project is paused.
    virtual HRESULT PrepareExecution() = 0;
    // The location's line is the module's, before and after. The caller frees `*id`. Both answer E_ABORT
    // until the top level has begun to run, by PrepareExecution() or a run (Compile() alone is not enough),
    // and again after ResetState() or a new name; SetBreakPoint also after an edit, until the next run has
    // compiled it, and E_FAIL after a compile that failed. A KTextBlock's breakpoint set meanwhile waits in
    // its document for the next run.
    virtual HRESULT SetBreakPoint(IKJSModuleCode* module, V8LocationBreakPoint* location, BSTR* id) = 0;
    virtual HRESULT RemoveBreakPoint(const char16_t* id) = 0;

    // Null once the project is closed.
    virtual IKJSProjFuncs* GetFunctions() = 0;
    // The host document is marked as modified either way.
    virtual HRESULT SetModified(bool modified) = 0;
    // Since the project was last compiled.
    virtual bool IsCodeChanged() = 0;

    virtual HRESULT EnterEngineScope() = 0;
    virtual HRESULT LeaveEngineScope() = 0;
    // Whether a run of this project is in progress.
    virtual bool IsEngineScopeActive() = 0;
    // Makes the next run compile again.
    virtual HRESULT ResetState() = 0;
    // `result` may be null; the caller clears it.
    virtual HRESULT Evaluate(const char16_t* expression, VARIANT* result) = 0;

    // Writes an empty macro into the macro module, or shows the macro of that name if there is one. E_FAIL,
    // and nothing written, for another name that IKJSRecorder::StartMacro refuses.
    virtual HRESULT StartRecording(const char16_t* name, const char16_t* description) = 0;
    // The module for recorded macros; made when there is none.
    virtual IKJSModuleCode* GetMacroModule() = 0;
    virtual HRESULT ReleaseApiObjects() = 0;
    virtual IKJSCodeAnalyzer* GetCodeAnalyzer() = 0;
    // Releases all forms, unless one of them is busy.
    virtual HRESULT UnloadForms() = 0;
    virtual ProjectProperty* GetProperty() = 0;

    // The getters answer null for a function that has neither a shortcut nor a description.
    virtual const char16_t* GetFunctionShortcut(IKJSFunction* function) = 0;
    virtual HRESULT SetFunctionShortcut(IKJSFunction* function, const char16_t* text) = 0;
    virtual const char16_t* GetFunctionDescription(IKJSFunction* function) = 0;
    // A null text removes the shortcut too.
    virtual HRESULT SetFunctionDescription(const char16_t* name, const char16_t* text) = 0;
    // Whether a macro without parameters had the shortcut, however its run ended.
    virtual bool RunMacroByShortcut(char16_t character) = 0;

    // `*name` receives the name found in the file, and supplies one for a code file that has none.
    virtual ModuleFileResult ImportModule(const char16_t* path, QString* name) = 0;
    // A failure leaves an earlier file as it was.
    virtual ModuleFileResult ExportModule(const char16_t* path, IKJSModuleBase* module) = 0;
    // Inserts a code file at the module's cursor. `*name` receives the name found in the file.
    virtual ModuleFileResult InsertFileText(const char16_t* path, IKJSModuleBase* module, QString* name) = 0;

    // 0 while there is no compiled script.
    virtual int GetScriptId() = 0;
    virtual HRESULT OnCodeChanged() = 0;
    virtual HRESULT BeforeRun(bool ofMacro) = 0;
    virtual int QueryHostState() = 0;
    virtual HRESULT SetUserValue(int value) = 0;
    virtual int GetUserValue() = 0;
    // The host and the editor give the mode its meaning. It begins as 1.
    virtual HRESULT SetMode(int mode) = 0;
    virtual int GetMode() = 0;
    // False without modules, and with only the empty module that a new project is given.
    virtual bool HasContent() = 0;
    virtual bool CanRunMacros() = 0;
    // The host's events no longer run macros.
    virtual HRESULT DisconnectEvents() = 0;
    // For the execution tracker, around an outermost run.
    virtual HRESULT OnExecutionBegin() = 0;
    virtual HRESULT OnExecutionEnd() = 0;
    virtual ProjectState GetState() = 0;
    virtual IKZybModuleWindow* GetActiveWindow() = 0;
    // Since it was last saved.
    virtual bool IsModified() = 0;
    // Switches both diagnostics off and calls the converter library, which gets `argument` as it is.
    virtual HRESULT ConvertVbaProject(void* argument) = 0;

protected:
    ~IKJSProject() override = default;
};

// How a host event reaches a project's macro.
struct IKJSEventCaller : IUnknown
{
    static constexpr IID kIid{"D2CCDF77-4E58-44E2-A45C-58AD331AD520"};

    // Fails when there is no such macro. The last two arguments are not used.
    virtual HRESULT CallEventHandler(const char16_t* name, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO* exception, std::uint32_t* badArgument) = 0;

protected:
    ~IKJSEventCaller() = default;
};

struct IKJSProjects : IKCoreObjects
{
    static constexpr IID kIid{"1F9F645F-0375-4D42-BEC7-D3E3E56626E9"};

    virtual IKJSProject* GetItem(int index) = 0;
    virtual IKJSProject* FindProject(int scriptId) = 0;
    virtual IKJSProject* GetItemById(IKHostDocument* document) = 0;
    // A new project, whatever the document has stored. `kind` is one of the three opening events.
    virtual IKJSProject* AddProject(IKHostDocument* document, DocumentEvent kind) = 0;
    // Else the first; null when there is none.
    virtual IKJSProject* GetActiveProject() = 0;

protected:
    ~IKJSProjects() override = default;
};
