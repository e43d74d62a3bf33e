#pragma once

#include <zodar/ide.h>

// Evaluates in the selected call frame, and prints the value or one line that says what went wrong.
void PrintEvaluation(IKJSIDE& ide, const QString& expression);
