#pragma once

#include "bridge/ipc/connect_channel.h"

// The open channels of one IDE root, at most one for each application. They are closed when it goes, also
// those that a stub still holds.
class KIpcChannelRegistry
{
public:
    explicit KIpcChannelRegistry(QString ownerText) : m_ownerText(std::move(ownerText)) {}
    KIpcChannelRegistry(const KIpcChannelRegistry&) = delete;
    KIpcChannelRegistry& operator=(const KIpcChannelRegistry&) = delete;
    ~KIpcChannelRegistry();

    // Starts the application, unless its code is empty: that host is started by somebody else. Null when no
    // host has announced itself in time.
    std::shared_ptr<KIpcConnectChannel> GetOrCreate(const QString& exePath, const QString& application);

private:
    // Answers the host's process id.
    std::optional<qint64> StartHost(KIpcConnectChannel& channel, const QString& exePath,
                                    const QString& application) const;
    void PurgeDead();

    std::vector<std::shared_ptr<KIpcConnectChannel>> m_channels;
    const QString m_ownerText;
};
