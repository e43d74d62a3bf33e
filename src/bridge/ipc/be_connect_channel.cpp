/*
 * Serves the requests that the owner process leaves in a shared memory segment. ServeRequests
 * waits for events and calls serveRequest, which writes the reply over the request in the same
 * area and then signals it.
 */
#include "bridge/ipc/be_connect_channel.h"

#include "bridge/ipc/host_registry.h"
#include "bridge/ipc/names.h"

#include <QScopedValueRollback>

using namespace zybipc;

KIpcBeConnectChannel::KIpcBeConnectChannel(const KIpcHostRegistry& registry, const QString& name, int serial)
    : KIpcChannel(registry.Root().GetOwnerProcessId(), serial), m_registry(registry)
{
    m_segment.Attach(SharedMemoryKey(name, serial), kSegmentSize);
}

bool KIpcBeConnectChannel::ServeRequests()
{
    constexpr std::chrono::milliseconds kWaitStep{3000};

    // Handling a request can lead back into this function; only such inner levels signal
    // LevelNotify.
    const QScopedValueRollback level(m_serveDepth, m_serveDepth + 1);
    if (m_serveDepth > 1)
        event(Event::LevelNotify).Set();

    for (;;) {
        const os::NamedEvent* const requested = &event(Event::Notify);
        const auto result =
            waitForAny({requested, &event(Event::RenderNest), &event(Event::EndExec)}, kWaitStep);
        if (result.signalled == requested)
            serveRequest();
        else if (!result.timedOut || State() == ChannelState::Closed
                 || !IsProcessAlive(OwnerInfo().processId))
            return result.signalled;
    }
}

// Whatever happens, the owner gets a reply: it would wait for one as long as this process lives.
void KIpcBeConnectChannel::serveRequest()
{
    IpcMessage request;
    IpcMessage reply;
    const bool readable = ReadMessage(MessageArea(), request);
    // Read before the handlers run, since they get the request to modify. An unrecognised kind is
    // answered as a Get.
    const RequestKind kind = KIpcDispatcher::KindOf(request).value_or(RequestKind::Get);
    try {
        // The root is asked first, and the dispatcher gets only what it has not handled.
        if (readable && !m_registry.Root().HandleRequest(&request, &reply))
            DispatchRequest(request, reply);
    } catch (...) {
        reply = KIpcDispatcher::Failure(kind, u"An exception occurred in the other application.");
    }

    // A reply that cannot be written is replaced by a short failure.
    if (!WriteMessage(MessageArea(), reply.kind, reply.items)) {
        reply = KIpcDispatcher::Failure(kind, u"The other application's result is too large to send.");
        WriteMessage(MessageArea(), reply.kind, reply.items);
    }
    // Comes last, so that the owner wakes only when the reply is in place.
    event(Event::ConnectWait).Set();
}

void KIpcBeConnectChannel::DispatchRequest(IpcMessage& request, IpcMessage& reply)
{
    m_dispatcher.DispatchRequest(m_registry.RootValue(), m_registry.RootDescriber(), request, reply);
}
