#include "support/command.h"

#include <suite/dirs.h>

#include <QProcess>

CommandResult RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input,
                         const QString& folder)
{
    constexpr int kTimeLimitMs = 200'000;

    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    const bool ended = process.waitForFinished(kTimeLimitMs) && process.exitStatus() == QProcess::NormalExit;
    return {ended ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

CommandResult RunZodar(const QStringList& arguments, const QByteArray& input, const QString& folder)
{
    return RunProgram(vrx::dirs::launchExePath(), arguments, input, folder);
}

CommandResult RunZodarWithClosed(int descriptor, const QStringList& arguments, const QString& folder)
{
    const QString closing = QString(R"(exec "$0" "$@" %1>&-)").arg(descriptor);
    return RunProgram("/bin/sh", QStringList{"-c", closing, vrx::dirs::launchExePath()} + arguments, {},
                      folder);
}
