/*
 * Compiles the project without running it, then looks for functions whose name a later one takes.
 * Both need the engine and the terminal, so their absence ends the command before the compile.
 * Hidden functions are reported through the terminal at their place in the module, and any such
 * report, like a failed compile, turns the exit status into Failed.
 */
#include "commands/commands.h"
#include "commands/companions.h"
#include "commands/project_files.h"

#include <suite/terminal_text.h>
#include <zodar/code_document.h>
#include <zodar/function.h>
#include <zodar/module_file_lines.h>

namespace {

// Line and column count from 0 within the module's text, as ReportErrorAt is given them. Only
// text() converts to the file's lines, counted from 1.
struct Place
{
    IKJSModuleCode* module = nullptr;
    int line = 0;
    int column = 0;

    QString text() const
    {
        return vrx::Printable(module->GetName()) + u':' + QString::number(FileLineOf(*module, line) + 1);
    }
};

std::optional<Place> placeOf(IKJSFunction& function)
{
    int start = 0;
    int end = 0;
    IKJSModuleCode* const module = function.GetModule();
    if (!module || function.GetRange(&start, &end) != S_OK)
        return std::nullopt;
    const KTextBlock line = module->GetDocument()->FindBlock(start);
    return Place{module, line.blockNumber(), start - line.position()};
}

// Of the functions that share a name, the engine makes only the last, so `run` refuses the others. Each is
// reported where it stands. True when there is none.
bool reportHiddenFunctions(IKJSProjFuncs& functions, IKTerminal& terminal)
{
    std::vector<IKJSFunction*> all;
    // The size of the vector is the next index to ask for, and a null item ends the list.
    while (IKJSFunction* const function = functions.GetItem(static_cast<int>(all.size())))
        all.push_back(function);

    bool none = true;
    for (auto each = all.begin(); each != all.end(); ++each) {
        const QStringView name((*each)->GetName());
        // Searches backwards from the end and stops just after the current function, so it finds
        // the last namesake. Of three functions named f, the first and the second are both
        // reported against the third, and the third finds none.
        const auto later =
            std::find_if(all.rbegin(), std::make_reverse_iterator(each + 1),
                         [&](IKJSFunction* other) { return QStringView(other->GetName()) == name; });
        const std::optional<Place> hidden = placeOf(**each);
        const std::optional<Place> taker =
            later == std::make_reverse_iterator(each + 1) ? std::nullopt : placeOf(**later);
        if (!hidden || !taker)
            continue;
        none = false;
        terminal.ReportErrorAt(*hidden->module, hidden->line, hidden->column,
                               QString("The %1 at %2 cannot run: the one at %3 takes its name")
                                   .arg(name, hidden->text(), taker->text()));
    }
    return none;
}

} // namespace

ExitStatus Check(const Options& options)
{
    Host host;
    IKJSProject& project = OpenProjectFiles(host, options.files);
    // Called only for its CommandError when the engine is missing; the reference is not needed
    // here.
    RequireEngine(host.ide());
    IKTerminal& terminal = RequireTerminal(host.ide());
    // As `run` does, a failed compile is told first, and alone.
    const bool passes =
        SUCCEEDED(project.Compile()) && reportHiddenFunctions(*project.GetFunctions(), terminal);
    return passes ? ExitStatus::Done : ExitStatus::Failed;
}
