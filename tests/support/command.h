#pragma once

#include "support/printers.h"

#include <QStringList>

struct CommandResult
{
    int status = -1; // -1: it crashed, or did not end
    QString out;
    QString err;
};

inline void PrintTo(const CommandResult& result, std::ostream* out)
{
    *out << "status " << result.status << "\nstdout:\n" << result.out << "stderr:\n" << result.err;
}

// Runs a program to its end, with `input` on stdin.
CommandResult RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                         const QString& folder = {});
// The same for the zodar command.
CommandResult RunZodar(const QStringList& arguments, const QByteArray& input = {},
                       const QString& folder = {});
// The zodar command with one of its standard descriptors closed, as a shell's `N>&-` leaves it.
CommandResult RunZodarWithClosed(int descriptor, const QStringList& arguments, const QString& folder = {});
// The zodar command with a terminal of its own for its three streams, as a user would run it: what it shows,
// with "\n" for each line break. The status is as above.
CommandResult RunZodarOnTerminal(const QStringList& arguments, const QString& folder);
