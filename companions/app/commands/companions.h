#pragma once

// The libraries that the IDE root can do without, but a command cannot. Each throws a CommandError that says
// which file is missing, or what is wrong with it.

#include <zodar/engine.h>
#include <zodar/ide.h>
#include <zodar/terminal.h>

IV8Engine& RequireEngine(IKJSIDE& ide);
IKTerminal& RequireTerminal(IKJSIDE& ide);
