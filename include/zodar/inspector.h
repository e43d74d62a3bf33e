#pragma once

// The engine's inspector. Its replies and events are JSON in the form of the DevTools protocol.
//
// When a script pauses, the engine gives the root the command Paused and does not return to the script before
// it is told to resume or to step. That may happen inside the command, or later: until then the engine runs
// the Qt event loop. A pause that a handler vetoes ends at once. Nothing pauses while a script is paused.

#include <com/bstr.h>
#include <com/unknown.h>

struct IV8Project;
struct V8LocationBreakPoint;

// Flags of an evaluation.
namespace EvaluateOption {
inline constexpr int ByValue = 1; // an object comes as its JSON "value", not as an "objectId"
inline constexpr int Preview = 2; // an object comes with a "preview" of its first properties
inline constexpr int Silent = 4;  // the console stays silent meanwhile
// Compiled as a breakpoint's condition would be, and not run: the reply has "exceptionDetails" for a syntax
// error, and nothing else.
inline constexpr int CompileOnly = 8;
} // namespace EvaluateOption

// Gets the reply to one request, before that returns. The text is the caller's.
struct IZYBInspectorCallback
{
    virtual void OnResponse(const char16_t* json) = 0;
    virtual void OnError(const char16_t* json) = 0;

protected:
    ~IZYBInspectorCallback() = default;
};

struct IV8Inspector : IUnknown
{
    static constexpr IID kIid{"9B62C0D4-71AE-4F35-92C8-5D1E47A3B80F"};

    // Also decides whether a `debugger` statement pauses.
    virtual void SetBreakpointsActive(bool active) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void StepInto(bool breakOnAsyncCall) = 0;
    // Steps over.
    virtual void Command7() = 0;
    // Steps out.
    virtual void Command8() = 0;
    virtual void EvaluateOnCallFrame(const char16_t* callFrameId, const char16_t* expression, int options,
                                     IZYBInspectorCallback* callback) = 0;
    virtual void SetBreakpoint(const V8LocationBreakPoint* location, IZYBInspectorCallback* callback) = 0;
    virtual void SetBreakpointOnFunctionCall(const char16_t* objectId, IZYBInspectorCallback* callback) = 0;
    virtual void RemoveBreakpoint(const char16_t* breakpointId, IZYBInspectorCallback* callback) = 0;
    // The paused event; null unless a script is paused. The caller frees it.
    virtual void GetPausedState(BSTR* json) = 0;
    // Whether the root hears of console events and pauses.
    virtual void Enable(bool enabled) = 0;
    // Without a project, in the active one.
    virtual void Evaluate(IV8Project* project, const char16_t* expression, int options,
                          IZYBInspectorCallback* callback) = 0;
    // Stops every script that is running; one that is paused, as soon as it resumes.
    virtual void TerminateExecution() = 0;

protected:
    ~IV8Inspector() = default;
};
