/*
 * Runs commands for tests and gathers their exit status and output. RunZodar and
 * RunZodarWithClosed both go through RunProgram, which talks to the child over pipes.
 * RunZodarOnTerminal forks a child on a pseudo-terminal instead, with ZodarArguments supplying its
 * argument vector and ReadToEnd collecting what it shows.
 */
#include "support/command.h"

#include <suite/dirs.h>

#include <QFile>
#include <QProcess>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whole: QString::fromUtf8 of a QByteArray would stop at a zero byte.
QString textOf(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

} // namespace

CommandResult RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input,
                         const QString& folder)
{
    constexpr int kTimeLimitMs = 200'000;

    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.write(input);
    // Closing lets the child see the end of its input once the pending bytes are written; a
    // program that reads to the end would otherwise wait until the time limit.
    process.closeWriteChannel();
    // False also when the program could not be started. A child still running after 200 seconds is
    // killed when process is destroyed.
    const bool ended = process.waitForFinished(kTimeLimitMs) && process.exitStatus() == QProcess::NormalExit;
    return {ended ? process.exitCode() : -1, textOf(process.readAllStandardOutput()),
            textOf(process.readAllStandardError())};
}

CommandResult RunZodar(const QStringList& arguments, const QByteArray& input, const QString& folder)
{
    return RunProgram(vrx::dirs::launchExePath(), arguments, input, folder);
}

CommandResult RunZodarWithClosed(int descriptor, const QStringList& arguments, const QString& folder)
{
    // For descriptor 1 the script is: exec "$0" "$@" 1>&-. The shell takes the command's path as
    // $0 and passes the arguments on unsplit; exec replaces the shell, so the status is the
    // command's own.
    const QString closing = QString(R"(exec "$0" "$@" %1>&-)").arg(descriptor);
    return RunProgram("/bin/sh", QStringList{"-c", closing, vrx::dirs::launchExePath()} + arguments, {},
                      folder);
}

ZodarArguments::ZodarArguments(const QStringList& arguments)
    : m_texts{QFile::encodeName(vrx::dirs::launchExePath())}
{
    for (const QString& argument : arguments)
        m_texts.append(argument.toUtf8());
    // The pointers are taken only when the list is complete, because they point into its texts,
    // which must not change afterwards.
    for (QByteArray& text : m_texts)
        m_pointers.push_back(text.data());
    m_pointers.push_back(nullptr);
}

QByteArray ReadToEnd(int descriptor)
{
    QByteArray bytes;
    char buffer[4096];
    // A read that a signal interrupts is repeated; 0 or any other error ends the loop.
    for (ssize_t read = 0; (read = TEMP_FAILURE_RETRY(::read(descriptor, buffer, sizeof buffer))) > 0;)
        bytes.append(buffer, static_cast<int>(read));
    return bytes;
}

CommandResult RunZodarOnTerminal(const QStringList& arguments, const QString& folder)
{
    // Arguments, environment and folder are all prepared before the fork, so that the child has
    // nothing to allocate. In a process with several threads, allocating there could hang.
    ZodarArguments argv(arguments);
    QByteArrayList environment = {"TERM=xterm"};
    for (const QString& variable : QProcess::systemEnvironment()) {
        if (!variable.startsWith("TERM=") && !variable.startsWith("NO_COLOR="))
            environment.append(variable.toUtf8());
    }
    std::vector<char*> envp;
    for (QByteArray& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const QByteArray workingFolder = QFile::encodeName(folder);

    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        return {};
    if (child == 0) {
        if (chdir(workingFolder.constData()) == 0)
            execve(argv.argv()[0], argv.argv(), envp.data());
        // Reached when chdir or execve fails. Unlike exit, _exit does not run the exit handlers or
        // flush the buffers copied from the test process.
        _exit(127);
    }
    // Reading ends with an error once the command and all that it started have closed the terminal.
    QByteArray shown = ReadToEnd(terminal);
    close(terminal);
    int status = 0;
    const bool ended = waitpid(child, &status, 0) == child && WIFEXITED(status);
    return {ended ? WEXITSTATUS(status) : -1, textOf(shown.replace("\r\n", "\n")), {}};
}
