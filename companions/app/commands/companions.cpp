/*
 * Turns a missing optional library into a CommandError that names its role and the reason, so that
 * callers get a reference and need no null check.
 */
#include "commands/companions.h"

#include "commands/command_error.h"

#include <suite/dirs.h>
#include <suite/library.h>

namespace {

template <class Companion>
Companion& require(Companion* companion, const QString& role, const QString& baseName)
{
    if (companion)
        return *companion;
    vrx::ksafe::KLibrary library(vrx::dirs::frameworkLibrary(baseName));
    const QString reason =
        library.loadSystem() ? library.fileName() + " does not offer it" : library.errorString();
    throw CommandError("the " + role + " is missing: " + reason);
}

} // namespace

IV8Engine& RequireEngine(IKJSIDE& ide)
{
    return require(GetScriptEngine(ide), "JavaScript engine", "tarvix");
}

IKTerminal& RequireTerminal(IKJSIDE& ide)
{
    // The terminal is looked up as the main window's filter, so the window has to exist first.
    ide.EnsureMainWindow();
    return require(Query<IKTerminal>(ide.GetFilter(IKJSIDE::kMainWindowFilter)).get(), "terminal",
                   "dadoruza");
}
