/*
 * Reports the end of a process through a descriptor that turns readable then, or else by looking
 * at its state in /proc once a second.
 */
#include <os/process_watch.h>

#include <QFile>

#include <sys/syscall.h>

namespace os {

bool IsProcessAlive(qint64 processId)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!file.open(QIODevice::ReadOnly))
        return false;

    // "id (name) state …", where the name may hold anything.
    const QByteArray status = file.readAll();
    // Searching from the end copes with a parenthesis in the name: "7 (a) b) S 1" gives "S".
    const QByteArray state = status.mid(status.lastIndexOf(')') + 1).trimmed().left(1);
    return !state.isEmpty() && state != "Z" && state != "X";
}

ProcessWatch::ProcessWatch(qint64 processId, const std::function<void()>& ended)
    : m_process(static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0)))
{
    if (m_process) {
        m_notifier.emplace(m_process.get(), QSocketNotifier::Read);
        QObject::connect(&*m_notifier, &QSocketNotifier::activated, [this, ended] {
            // The descriptor stays readable, so the notifier would otherwise fire again.
            m_notifier->setEnabled(false);
            ended();
        });
        return;
    }

    QObject::connect(&m_timer, &QTimer::timeout, [this, processId, ended] {
        if (IsProcessAlive(processId)) {
            m_timer.start(std::chrono::seconds(1));
        } else {
            m_timer.stop();
            ended();
        }
    });
    // Even for a process already gone, the call comes after the constructor has returned.
    m_timer.start(0);
}

} // namespace os
