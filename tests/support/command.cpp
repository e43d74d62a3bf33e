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
