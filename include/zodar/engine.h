#pragma once

// The JavaScript engine, which lives in a library of its own. All but Interrupt() is for the main thread.
//
// A script that fills the engine's heap is stopped, and the operation that ran it throws std::runtime_error.
// A script that is stopped on request fails without an exception being reported.

#include <com/variant.h>

struct IKJSIDE;
struct IV8Inspector;
struct IZYB;

// Where an exception was raised. All count from 0. Without a place, the script id is 0 and the line is -1.
struct V8ExceptionDetail
{
    std::int32_t reserved = 0;
    std::int32_t scriptId = 0;
    std::int32_t lineNumber = -1;
    std::int32_t startColumn = 0;
    std::int32_t endColumn = 0;
    std::int32_t startPosition = 0; // these two are offsets in the whole script
    std::int32_t endPosition = 0;
};

// Hears how one operation of an engine project goes. The engine does not keep it.
struct IZYBExecuteHandle
{
    virtual HRESULT OnMessage(const char16_t* text) = 0;
    // The message is a BSTR, which may hold zero units.
    virtual void OnException(BSTR message, const V8ExceptionDetail* detail) = 0;

protected:
    ~IZYBExecuteHandle() = default;
};

// The project, as its engine project knows it from the top-level run until it is detached.
struct IProjectHost
{
    // The script is about to run for the first time.
    virtual void RestoreBreakPoints() = 0;
    // An exception that no operation waits for: one in a callback, or a rejection that nothing handles.
    virtual void OnUncaughtException(BSTR message, const V8ExceptionDetail* detail) = 0;
    // The name of the module that holds a line of the script, and through `line` the line in that module, or
    // in its file where the host keeps the file's lines (module_file_lines.h); null when no module does.
    // Lines count from 0; the name is lent until the project changes.
    virtual const char16_t* FindModuleOfLine(std::int32_t* line) = 0;

protected:
    ~IProjectHost() = default;
};

// Counts the runs of one project that are in progress.
struct IV8ExecutionScope
{
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual bool IsActive() = 0;

protected:
    ~IV8ExecutionScope() = default;
};

// One project's script and its global variables. A `result` may be null; the caller clears it. A value of one
// of the engine's own kinds in it means something until the project delivers its next result.
struct IV8Project
{
    // Ends this object.
    virtual void Destroy() = 0;
    // The project closes: its script objects are released, and nothing runs in it any more.
    virtual void Detach() = 0;
    // Evaluations that name no project go to this one from now on.
    virtual void Activate() = 0;
    virtual void Rename(const char16_t* name) = 0;
    // Forgets all that earlier runs left behind.
    virtual void Reset() = 0;
    // Without `result`, the value goes to the handle as a message.
    virtual bool Evaluate(const char16_t* expression, VARIANT* result, IZYBExecuteHandle* handle) = 0;
    // The script's id; 0 for a failure.
    virtual int Compile(const char16_t* text, const char16_t* name, IZYBExecuteHandle* handle) = 0;
    // False also when it was stopped, which the handle does not hear of.
    virtual bool RunTopLevel(int scriptId, IProjectHost* host, IZYBExecuteHandle* handle) = 0;
    virtual void ReleaseScript(int scriptId) = 0;
    // Lent.
    virtual IV8ExecutionScope* GetExecutionScope() = 0;
    // An argument by reference reaches the function as {value: x}, and is written back.
    virtual bool CallFunction(int scriptId, const char16_t* name, VARIANT* arguments, int count,
                              VARIANT* result, IZYBExecuteHandle* handle) = 0;

protected:
    ~IV8Project() = default;
};

struct V8ProjectDeleter
{
    void operator()(IV8Project* project) const { project->Destroy(); }
};
using UniqueV8Project = std::unique_ptr<IV8Project, V8ProjectDeleter>;

// Takes the built-in scripts, which every project gets before its own. The texts are copied; `line` and
// `column` say where in its file a text begins.
struct IV8ScriptLoader
{
    virtual void RunScript(const char16_t* text, int line, int column) = 0;
    // Scripts reach it with import(specifier).
    virtual void RegisterModule(const char16_t* text, const char16_t* specifier, int line, int column) = 0;

protected:
    ~IV8ScriptLoader() = default;
};

enum class OutcomeState : std::int32_t {
    Pending,
    Fulfilled,
    Rejected,  // the project has reported the reason, like any exception
    Abandoned, // the project was closed or started anew before its promise was settled
};

// What a macro came to: its result or, for a promise, what that is settled with.
struct IV8Outcome : IUnknown
{
    static constexpr IID kIid{"7D3A51E8-2C94-4B6F-8E17-A05C9B4F63D2"};

    virtual OutcomeState GetState() = 0;
    // The value as a user reads it: arrays and plain objects as JSON, anything else as String() gives it.
    // Null for undefined, and unless fulfilled. The caller frees it.
    virtual BSTR GetText() = 0;

protected:
    ~IV8Outcome() = default;
};

struct IV8Engine : IUnknown
{
    static constexpr IID kIid{"E41B9F07-58D3-4A2C-B6E9-3F7081C5D4A6"};

    // Comes first. The root is not counted: it outlives the engine and every engine project.
    virtual bool Attach(IZYB* ide) = 0;
    // The caller owns it.
    virtual IV8Project* CreateProject(const char16_t* name) = 0;
    // Lent.
    virtual IV8Inspector* GetInspector() = 0;
    // The engine's own, for evaluations that belong to no project.
    virtual IV8Project* GetDefaultProject() = 0;
    virtual void CollectGarbage() = 0;
    // Tells the editor's output how many native objects scripts keep alive.
    virtual void ShowWeak() = 0;
    // Whether a script is running or paused.
    virtual bool IsExecuting() = 0;

    // For a host that runs a macro to its end.

    // Follows the result that a macro has just delivered. The caller owns `*outcome`.
    virtual HRESULT WatchResult(const VARIANT* result, IV8Outcome** outcome) = 0;
    // Whether a script object holds itself because an event is still to come.
    virtual bool HasPendingRequests() = 0;
    // From any thread: stops the script that is running, or else the next one.
    virtual void Interrupt() = 0;

protected:
    ~IV8Engine() = default;
};

// The root's engine; lent. Null when there is none.
ZODAR_API IV8Engine* GetScriptEngine(IKJSIDE& ide);

// The entry point of the engine library. The caller owns `*engine`.
extern "C" ZODAR_API HRESULT CreateV8Engine(const char16_t* cefFolder, const char16_t* v8Folder,
                                            IV8Engine** engine);
