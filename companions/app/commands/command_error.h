#pragma once

#include <suite/terminal_text.h>

#include <QString>

#include <stdexcept>

enum class ExitStatus { Done = 0, Failed = 1, BadInput = 2, Interrupted = 130 };

// Ends a command with ExitStatus::BadInput. The text is the whole line that the user sees, with the control
// characters of the names in it escaped.
class CommandError : public std::runtime_error
{
public:
    explicit CommandError(const QString& problem) : CommandError(QStringLiteral("zodar"), problem) {}
    // `place` is a file, possibly with a line.
    CommandError(const QString& place, const QString& problem)
        : std::runtime_error(vrx::Printable(place + ": error: " + problem).toStdString())
    {}
};
