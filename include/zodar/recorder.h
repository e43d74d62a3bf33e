#pragma once

#include <com/result.h>

struct IKJSProject;

// Writes what the host records into a macro. Each line is one undo step of the module; an edit by anybody
// else makes the recorder forget which steps were its own. The IDE root owns it.
struct IKJSRecorder
{
    virtual ~IKJSRecorder() = default;

    // Appends an empty macro to the project's macro module, and opens it for recording. E_INVALIDARG, and
    // nothing written, for a name that a function declared at the top level cannot take: one that is no
    // identifier, a reserved word, NaN, Infinity or undefined, which the global object holds fixed, or one
    // that a let, const or class at the top level of one of the project's code modules declares. So too for
    // a name under which the macro would not run, or another would stop running: that of a function of the
    // project, of a var outside functions, of a function in a block, or of a form. A name that begins with an
    // escape is the one that it stands for, and the project's functions find the macro by either spelling.
    // E_FAIL for a project that is not the library's.
    virtual HRESULT StartMacro(IKJSProject* project, const char16_t* name, const char16_t* description) = 0;
    virtual HRESULT Stop() = 0;

    // The rest fail while no macro is open. These two answer S_FALSE for a text without a line that is not
    // empty: it writes nothing, and is no step.
    virtual HRESULT RecordContinuation(const char16_t* text) = 0;
    virtual HRESULT RecordStep(const char16_t* text) = 0;
    // Takes back the latest statement, if that was a continuation.
    virtual HRESULT UndoLastStep() = 0;
    // Takes back up to nine steps, with their continuations.
    virtual HRESULT UndoSteps(unsigned count) = 0;
    // Forgets the steps so far.
    virtual HRESULT Reset() = 0;
    // Counts one more undo step of the module as the recorder's own.
    virtual HRESULT CountEdit() = 0;
};
