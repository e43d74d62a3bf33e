#include "commands/commands.h"
#include "commands/companions.h"
#include "commands/interrupt_watch.h"
#include "commands/pause_policy.h"
#include "commands/project_files.h"
#include "host/macro_run.h"

#include <suite/terminal_text.h>

#include <iostream>

namespace {

CommandError unknownMacro(IKJSProjFuncs& macros, const QString& name)
{
    QStringList names;
    for (int index = 0; IKJSFunction* const macro = macros.GetItem(index); ++index)
        names.append(QStringView(macro->GetName()).toString());
    const QString known = names.isEmpty() ? "the project has none" : "the macros are " + names.join(", ");
    return CommandError(QString("there is no macro \"%1\"; %2").arg(name, known));
}

ExitStatus runMacro(const Options& options, bool debugging)
{
    Host host(*FindApplicationKind(options.application.toStdString()));
    IKJSIDE& ide = host.ide();
    IKJSProject& project = OpenProjectFiles(host, options.files, DocumentEvent::Opened);
    IKTerminal& terminal = RequireTerminal(ide);
    const InterruptWatch interruptWatch(RequireEngine(ide), terminal);

    const ComPtr<IKJSFunction> macro = project.GetFunctions()->FindByName(Utf16(options.macro));
    if (!macro) {
        // A syntax error may be why it was not found.
        if (FAILED(project.Compile()))
            return ExitStatus::Failed;
        throw unknownMacro(*project.GetFunctions(), options.macro);
    }

    for (const QString& name : options.allowedLibraries) {
        if (!terminal.AllowLibrary(name))
            std::cerr << "zodar: warning: --allow-library " << vrx::Printable(name).toStdString()
                      << " names no library that can be loaded\n";
    }
    for (const QString& place : options.breakPoints) {
        if (!terminal.SetBreakPoint(place))
            return ExitStatus::BadInput;
    }
    PausePolicy pauses(ide, project, debugging);
    const bool pauseAtStart = debugging && !pauses.hasBreakPoints();
    const auto stopped = [&] {
        return InterruptWatch::interrupted() || terminal.HasQuit() || host.application().IsQuitting();
    };

    MacroResult result;
    const bool opened = SUCCEEDED(project.PrepareExecution());
    if (opened)
        host.application().RaiseOpen(*project.GetHost());
    if (opened && !stopped()) {
        if (pauseAtStart)
            pauses.pauseAtStartOf(*macro);
        result = RunMacroToEnd(ide, *macro, options.arguments, stopped);
    }

    if (InterruptWatch::interrupted())
        return ExitStatus::Interrupted;
    if (result.text)
        std::cout << result.text->toStdString() << '\n';
    if (result.state == MacroResult::NeverSettles && !terminal.HasReportedError())
        terminal.ReportError(options.macro + " waits for a promise that nothing can settle any more");
    if (result.state == MacroResult::Failed && !terminal.HasReportedError() && !stopped())
        terminal.ReportError(options.macro + " could not be run");

    // The command ends whatever the handler makes of Cancel.
    if (opened && !terminal.HasQuit())
        host.application().RaiseClosing(*project.GetHost());
    if (InterruptWatch::interrupted())
        return ExitStatus::Interrupted;
    return terminal.HasReportedError() ? ExitStatus::Failed : ExitStatus::Done;
}

} // namespace

ExitStatus Run(const Options& options)
{
    return runMacro(options, false);
}

ExitStatus Debug(const Options& options)
{
    return runMacro(options, true);
}
