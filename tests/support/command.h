#pragma once

#include "support/printers.h"

#include <QStringList>

#include <vector>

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

// The zodar command and its arguments as exec takes them, ending in a null; they live as long as this does.
class ZodarArguments
{
public:
    explicit ZodarArguments(const QStringList& arguments);
    char* const* argv() { return m_pointers.data(); }

private:
    QByteArrayList m_texts;
    std::vector<char*> m_pointers;
};

// All that a descriptor gives until its end, or its first error.
QByteArray ReadToEnd(int descriptor);
