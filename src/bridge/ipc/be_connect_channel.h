#pragma once

#include "bridge/ipc/channel.h"
#include "bridge/ipc/dispatcher.h"

class KIpcHostRegistry;

// The host's end of a channel, which attaches to the owner's segment.
class KIpcBeConnectChannel final : public KIpcChannel
{
public:
    KIpcBeConnectChannel(const KIpcHostRegistry& registry, const QString& name, int serial);

    // Grants the conversation that the owner has asked for.
    void Accept() { event(Event::Connect).Set(); }
    // Answers requests until the conversation ends, or else, with false, until the owner is gone. The event
    // loop does not run meanwhile.
    bool ServeRequests();

private:
    void serveRequest();
    void DispatchRequest(zybipc::IpcMessage& request, zybipc::IpcMessage& reply);

    const KIpcHostRegistry& m_registry;
    KIpcDispatcher m_dispatcher;
    int m_serveDepth = 0;
};
