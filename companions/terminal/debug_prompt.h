#pragma once

#include "break_points.h"

#include <zodar/debugger.h>
#include <zodar/ide.h>

// Takes the user's commands while a macro is paused.
class DebugPrompt
{
public:
    explicit DebugPrompt(IKJSIDE& ide) : m_ide(ide) {}

    // Returns once the macro is to go on, and at once when it is not paused.
    void converse();
    bool hasQuit() const { return m_quit; }
    // A breakpoint of the command line, before the script runs.
    bool addPendingBreakPoint(const QString& place) { return m_pending.add(m_ide, place); }

private:
    struct Command;
    static const Command kCommands[];

    // True when the command ends the pause.
    bool execute(const QString& line);
    IKDebugger& debugger() const { return *m_ide.GetDebugger(); }

    void resume(const QString&) { debugger().Continue(); }
    void stepInto(const QString&) { debugger().StepInto(); }
    void stepOver(const QString&) { debugger().InspectorCommand7(); }
    void stepOut(const QString&) { debugger().InspectorCommand8(); }
    void quit(const QString&);
    void listFrames(const QString&);
    void selectFrame(const QString& number);
    void print(const QString& expression);
    void addBreakPoint(const QString& place);
    void deleteBreakPoint(const QString& place);

    IKJSIDE& m_ide;
    PendingBreakPoints m_pending;
    bool m_inputEnded = false;
    bool m_quit = false;
};
