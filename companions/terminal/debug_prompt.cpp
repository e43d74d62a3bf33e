/*
 * Holds the conversation with the user at a pause: converse() reads lines, and execute() looks
 * each one up in kCommands and calls its handler through the member pointer there. A command with
 * endsPause set has told the debugger how to go on, so converse() returns right after it; the
 * others answer and leave the loop waiting for the next line. m_inputEnded outlives a single
 * pause: once nobody answers, later pauses ask nothing.
 */
#include "debug_prompt.h"

#include "break_points.h"
#include "console.h"
#include "evaluation.h"

#include <suite/terminal_text.h>

struct DebugPrompt::Command
{
    const char* name;
    const char* argument; // null: it takes none
    // Must be true for the handlers that set the debugger going, since converse() leaves its loop
    // only then.
    bool endsPause;
    void (DebugPrompt::*run)(const QString& argument);
};

const DebugPrompt::Command DebugPrompt::kCommands[] = {
    {"continue", nullptr, true, &DebugPrompt::resume},
    {"step", nullptr, true, &DebugPrompt::stepInto},
    {"next", nullptr, true, &DebugPrompt::stepOver},
    {"out", nullptr, true, &DebugPrompt::stepOut},
    {"where", nullptr, false, &DebugPrompt::listFrames},
    {"frame", "N", false, &DebugPrompt::selectFrame},
    {"print", "EXPR", false, &DebugPrompt::print},
    {"break", "MODULE:LINE[:CONDITION]", false, &DebugPrompt::addBreakPoint},
    {"delete", "MODULE:LINE", false, &DebugPrompt::deleteBreakPoint},
    {"quit", nullptr, true, &DebugPrompt::quit},
};

namespace {

QString placeOf(const KZybCallFrame& frame)
{
    return frame.module ? PlaceText(*frame.module, frame.lineNumber)
                        : "<script>:" + QString::number(frame.lineNumber + 1);
}

QString functionOf(const KZybCallFrame& frame)
{
    return frame.functionName.empty() ? QStringLiteral("<anonymous>") : vrx::Printable(frame.functionName);
}

void printFrame(int index, const KZybCallFrame& frame)
{
    const QString what = frame.IsSeparator() ? "(an outer run)" : functionOf(frame) + " at " + placeOf(frame);
    Say(QString(u'#' + QString::number(index) + u' ' + what));
}

} // namespace

void DebugPrompt::converse()
{
    if (debugger().GetCallFrames()->empty())
        return;

    if (!m_inputEnded) {
        const KZybCallFrame& frame = debugger().GetCallFrames()->front();
        m_pending.sayWhereMoved(frame);
        Say(QString("paused at " + placeOf(frame) + " in " + functionOf(frame)));
        while (const std::optional<QString> line = Ask(InputIsTerminal() ? "(zodar) " : "")) {
            if (execute(line->trimmed()))
                return;
        }
        m_inputEnded = true;
    }
    // Comes here when Ask() gave no answer, now or at an earlier pause. An interrupt quits, while
    // a plain end of input lets the macro run on.
    if (InputWasInterrupted())
        quit({});
    else
        resume({});
}

bool DebugPrompt::execute(const QString& line)
{
    if (line.isEmpty())
        return false;
    const QString name = line.simplified().section(u' ', 0, 0);
    // The line comes trimmed, so it begins with the name. The argument keeps its inner blanks:
    // "print  a  + b" gives "a  + b".
    const QString argument = line.mid(name.size()).trimmed();

    QStringList names;
    for (const Command& command : kCommands) {
        names.append(command.name);
        if (name != command.name)
            continue;
        // True for both mistakes: "frame" without its N, and "step 3", where nothing is taken. In
        // the second case the null argument adds no text, and trimmed() drops the blank left over.
        if (argument.isEmpty() == (command.argument != nullptr)) {
            PrintError(QString("usage: " + name + u' ' + command.argument).trimmed());
            return false;
        }
        (this->*command.run)(argument);
        return command.endsPause;
    }
    PrintError(QString("unknown command \"%1\"; the commands are %2").arg(name, names.join(", ")));
    return false;
}

void DebugPrompt::quit(const QString&)
{
    m_quit = true;
    m_inputEnded = true;
    debugger().PrepareRun();
}

void DebugPrompt::listFrames(const QString&)
{
    int index = 0;
    for (const KZybCallFrame& frame : *debugger().GetCallFrames())
        printFrame(index++, frame);
}

void DebugPrompt::selectFrame(const QString& number)
{
    const std::vector<KZybCallFrame>& frames = *debugger().GetCallFrames();
    bool isNumber = false;
    const int index = number.toInt(&isNumber);
    // toInt() gives 0 for "abc", which only isNumber tells from a real 0. The range must be tested
    // before frames[index] is read. An outer run has a number in the list but cannot be selected.
    if (!isNumber || index < 0 || index >= std::ssize(frames) || frames[index].IsSeparator())
        return PrintError("there is no frame " + number);
    printFrame(index, frames[index]);
    debugger().ShowCallFrame(index);
}

void DebugPrompt::print(const QString& expression)
{
    PrintEvaluation(m_ide, expression);
}

void DebugPrompt::addBreakPoint(const QString& place)
{
    if (const std::optional<QString> actual = AddBreakPoint(m_ide, place))
        Say(QString("breakpoint at " + *actual));
}

void DebugPrompt::deleteBreakPoint(const QString& place)
{
    DeleteBreakPoint(m_ide, place);
}
