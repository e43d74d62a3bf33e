#pragma once

#include "bridge/ipc/channel.h"

// The macro's end of a channel, which creates the segment. Its waits have no limit while the host lives, and
// run the event loop once a second. Anything can happen there, so a caller holds a reference to the channel.
class KIpcConnectChannel final : public KIpcChannel
{
public:
    KIpcConnectChannel(const QString& name, qint64 ownProcessId, int serial);

    // E_INVALIDARG for a request that no message can hold, after which the channel still works; otherwise
    // E_FAIL when there is no reply.
    HRESULT HandleMessage(const KZybIpcVarList& request, KZybIpcVarList& reply) override;

    // The host hears of it ahead of some later request, once enough have gathered.
    void QueueRelease(std::uint32_t object) { m_pendingReleases.push_back(object); }

private:
    static constexpr std::size_t kReleaseBatchSize = 2560;

    bool Connect();
    HRESULT CallAndWait(const KZybIpcVarList& request, KZybIpcVarList& reply);
    void awaitReply();
    bool keepWaiting();
    void sendReleases();

    // Where the reply goes that the host is working on; null when it is this side's turn.
    std::optional<KZybIpcVarList>* m_awaited = nullptr;
    std::vector<std::uint32_t> m_pendingReleases;
};
