#pragma once

// Breakpoints as the user writes them, in the active project. Lines count from 1 there.

#include <zodar/ide.h>
#include <zodar/module.h>

#include <optional>

// "MODULE:LINE" for a line that counts from 0.
QString PlaceText(IKJSModuleBase& module, int line);

// Both print one line when they fail.

// Takes "MODULE:LINE[:CONDITION]", and answers where the breakpoint came to stand.
std::optional<QString> AddBreakPoint(IKJSIDE& ide, const QString& place);
// Takes "MODULE:LINE".
bool DeleteBreakPoint(IKJSIDE& ide, const QString& place);
