#pragma once

#include "support/command.h"
#include "support/files.h"

#include <gmock/gmock.h>

#include <QProcess>

// A test of the zodar command, which runs in a folder of the test's own.
class CommandTest : public testing::Test
{
protected:
    // The arguments are separated by blanks, as a shell would.
    CommandResult zodar(const QString& arguments, const QByteArray& input = {}) const
    {
        return RunZodar(QProcess::splitCommand(arguments), input, folder.path());
    }

    ScratchFolder folder;
};

MATCHER_P(Says, text, "")
{
    return arg.contains(text);
}

// The command ended with status 0, printed exactly `out`, and nothing on stderr.
MATCHER_P(Prints, out, "")
{
    return arg.status == 0 && arg.out == out && arg.err.isEmpty();
}

// The command ended with status 0, printed exactly `out`, and said exactly `err` to the user.
MATCHER_P2(Converses, out, err, "")
{
    return arg.status == 0 && arg.out == out && arg.err == err;
}

// The command ended with this status, and stderr holds `err`.
MATCHER_P2(FailsWith, status, err, "")
{
    return arg.status == status && arg.err.contains(err);
}
