#pragma once

// The three standard streams, a line at a time.

#include <QString>

#include <optional>

void PrintLine(QStringView text);

// "PLACE: error: TEXT" on stderr.
void PrintError(const QString& place, const QString& text);
// The same with the program's name for a place.
void PrintError(const QString& text);
// The line that an error is about, with a caret under the column (from 0, in UTF-16 units).
void PrintSourceLine(const QString& line, int column);

// Shows `prompt` and reads the answer. Nothing at the end of input, or when a signal interrupts the wait.
std::optional<QString> Ask(const QString& prompt);
bool InputIsTerminal();
bool InputWasInterrupted();
