#pragma once

#include <zodar/ide.h>

#include <optional>

// Evaluates in the selected call frame, and prints the value or one line that says what went wrong.
void PrintEvaluation(IKJSIDE& ide, const QString& expression);
// The engine's message when the code cannot be compiled; nothing when it can, or when there is no engine to
// ask.
std::optional<QString> CompileError(IKJSIDE& ide, const QString& code);
