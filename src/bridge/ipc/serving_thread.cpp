/*
 * Tells the owner that the host is ready, then waits on two named events, passing each scan to the
 * main thread until the exit event ends the loop.
 */
#include "bridge/ipc/serving_thread.h"

#include "bridge/ipc/names.h"

#include <QCoreApplication>

namespace zybipc {

KIpcThread::KIpcThread(IIpcRootObject& root, std::shared_ptr<const KIpcChannel> channel, void (*onScan)())
    : m_root(root), m_channel(std::move(channel)), m_onScan(onScan),
      m_scan(EventName(Event::Scan,
                       {.host = QCoreApplication::applicationPid(), .serial = m_channel->Serial()})),
      m_exit(
          EventName(Event::Exit, {.host = QCoreApplication::applicationPid(), .serial = m_channel->Serial()}))
{}

KIpcThread::~KIpcThread()
{
    constexpr unsigned long kGraceMs = 1000;

    m_exit.Set();
    if (!wait(kGraceMs)) {
        terminate();
        wait();
    }
}

void KIpcThread::run()
{
    const KZybIpcVarList announcement{KZybIpcVar(ValueType::Int64, QCoreApplication::applicationPid())};
    if (!WriteMessage(m_channel->MessageArea(), MessageKind::Start, announcement))
        return m_root.PostToMainThread(QCoreApplication::quit);

    // Set only once the process id is written, as the owner may read it as soon as it wakes.
    m_channel->InitFinishedEvent().Set();
    // A wait that fails also ends the loop.
    while (os::NamedEvent::WaitForAny({&m_scan, &m_exit}, os::NamedEvent::kForever).signalled == &m_scan)
        m_root.PostToMainThread(m_onScan);
}

} // namespace zybipc
