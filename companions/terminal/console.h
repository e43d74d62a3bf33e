#pragma once

// The three standard streams, a line at a time. Stdout holds only what the macro prints and its result; all
// that the terminal says or asks itself goes to stderr, so that it reaches the user when stdout is
// redirected.

#include <QString>

#include <optional>

// What the macro prints, on stdout.
void PrintLine(QStringView text);
// A line of the conversation with the user, on stderr.
void Say(QStringView text);

// "PLACE: error: TEXT" on stderr.
void PrintError(const QString& place, const QString& text);
// The same with the program's name for a place.
void PrintError(const QString& text);
// The line that an error is about, with a caret under the column (from 0, in UTF-16 units).
void PrintSourceLine(const QString& line, int column);

// Shows `prompt` on stderr and reads the answer from stdin. Nothing at the end of input, or when a signal
// interrupts the wait.
std::optional<QString> Ask(const QString& prompt);
bool InputIsTerminal();
// After a signal that interrupted a wait, or StopInput().
bool InputWasInterrupted();
// Safe in a signal handler: nothing is asked any more.
void StopInput();
