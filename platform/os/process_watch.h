#pragma once

#include <com/export.h>
#include <os/descriptor.h>

#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <optional>

namespace os {

// A process that has ended is dead, also while it waits for its parent to collect it.
ZODAR_API bool IsProcessAlive(qint64 processId);

// Calls a function once, from the event loop, when a process has ended.
class ZODAR_API ProcessWatch
{
public:
    ProcessWatch(qint64 processId, const std::function<void()>& ended);

private:
    Descriptor m_process;
    std::optional<QSocketNotifier> m_notifier;
    QTimer m_timer; // when the system gives no descriptor for the process
};

} // namespace os
