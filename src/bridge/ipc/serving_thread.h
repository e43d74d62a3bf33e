#pragma once

#include "bridge/ipc/channel.h"

#include <QThread>

namespace zybipc {

// Announces the host on a channel, and then has the host's main thread run `onScan` whenever the owner asks
// for a conversation. It does no more, so nothing else needs a lock.
class KIpcThread final : public QThread
{
public:
    KIpcThread(IIpcRootObject& root, std::shared_ptr<const KIpcChannel> channel, void (*onScan)());
    ~KIpcThread() override;

    const KIpcChannel& Channel() const { return *m_channel; }

private:
    void run() override;

    IIpcRootObject& m_root;
    const std::shared_ptr<const KIpcChannel> m_channel;
    void (*const m_onScan)();
    const os::NamedEvent m_scan;
    const os::NamedEvent m_exit;
};

} // namespace zybipc
