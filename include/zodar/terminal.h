#pragma once

// The user-interface library that comes with Zodar has no windows. Its main window prints output and errors,
// takes answers from stdin, and shows a prompt at each pause. A host finds it as the root's main-window
// filter, which the root holds: the pointer is lent, and like the root it is called on the main thread only.

#include <zodar/core_interfaces.h>

#include <QString>

struct IKJSModuleCode;

struct IKTerminal : IKNotifyFilter
{
    static constexpr IID kIid{"0F6D3B88-5C17-4E92-A4D1-7B2E90C63F45"};

    // The native library may be loaded without a question. It is named as FFI.LoadLibrary takes it: a path,
    // or a name to look for. False when it stands for no library that can be loaded.
    virtual bool AllowLibrary(const QString& name) = 0;
    // "MODULE:LINE[:CONDITION]" in the active project. False after it has told the user why not.
    virtual bool SetBreakPoint(const QString& place) = 0;
    // Tells the user of an error that has no place in a module.
    virtual void ReportError(const QString& text) = 0;
    // Tells the user of an error at a place of a module: its line and column count from 0 in the module.
    virtual void ReportErrorAt(IKJSModuleCode& module, int line, int column, const QString& text) = 0;
    // Whether any exception, violated diagnostic or refusal was reported.
    virtual bool HasReportedError() = 0;
    // Whether the user has stopped the macro from the prompt.
    virtual bool HasQuit() = 0;
    // From now on nobody answers: a question is not shown, and is answered as at the end of input. Safe in a
    // signal handler, on any thread.
    virtual void StopAsking() = 0;
};
