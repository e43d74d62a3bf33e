#include "bridge/ipc/connect_channel.h"

#include "bridge/ipc/names.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QScopedValueRollback>

using namespace zybipc;

namespace {

constexpr std::chrono::milliseconds kWaitStep{1000};

} // namespace

KIpcConnectChannel::KIpcConnectChannel(const QString& name, qint64 ownProcessId, int serial)
    : KIpcChannel(ownProcessId, serial)
{
    m_segment.Create(SharedMemoryKey(name, serial), kSegmentSize);
}

HRESULT KIpcConnectChannel::HandleMessage(const KZybIpcVarList& request, KZybIpcVarList& reply)
{
    BeginExec();
    const auto endExec = qScopeGuard([this] { EndExec(); });

    if (State() == ChannelState::Idle)
        SetState(Connect() ? ChannelState::Connected : ChannelState::Closed);
    sendReleases();
    return CallAndWait(request, reply);
}

bool KIpcConnectChannel::Connect()
{
    SetState(ChannelState::Connecting);
    WriteMessage(MessageArea(), MessageKind::Connect, {KZybIpcVar(Name())});
    event(Event::Scan).Set();

    os::NamedEvent::WaitResult result;
    do
        result = waitForAny({&event(Event::Connect)}, kWaitStep);
    while (result.timedOut && keepWaiting());
    return result.signalled;
}

HRESULT KIpcConnectChannel::CallAndWait(const KZybIpcVarList& request, KZybIpcVarList& reply)
{
    // This request may come from the event loop of one that waits. That one's reply is put aside first.
    awaitReply();
    if (State() != ChannelState::Connected)
        return E_FAIL;
    if (!WriteMessage(MessageArea(), MessageKind::Request, request))
        return E_INVALIDARG;

    std::optional<KZybIpcVarList> answer;
    const QScopedValueRollback awaiting(m_awaited, &answer);
    event(Event::Notify).Set();
    awaitReply();
    if (!answer)
        return E_FAIL;
    reply = std::move(*answer);
    return S_OK;
}

void KIpcConnectChannel::awaitReply()
{
    // A reply that is not taken now would pass for that of the next request.
    auto giveUp = qScopeGuard([this] {
        m_awaited = nullptr;
        SetState(ChannelState::Closed);
    });

    while (m_awaited) {
        const os::NamedEvent* const replied = &event(Event::ConnectWait);
        const os::NamedEvent* const nested = &event(Event::LevelNotify);
        const auto result = waitForAny({replied, nested, &event(Event::Abandon)}, kWaitStep);
        if (result.signalled == replied) {
            if (IpcMessage message; ReadMessage(MessageArea(), message))
                *m_awaited = std::move(message.items);
            m_awaited = nullptr;
        } else if (result.signalled == nested) {
            event(Event::RenderNest).Set();
        } else if (!result.timedOut || !keepWaiting()) {
            return;
        }
    }
    giveUp.dismiss();
}

bool KIpcConnectChannel::keepWaiting()
{
    if (!IsProcessAlive(PeerInfo().processId))
        return false;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return State() != ChannelState::Closed;
}

void KIpcConnectChannel::sendReleases()
{
    constexpr std::size_t kMostThatFit = kSegmentSize / sizeof(std::uint32_t) / 2;

    if (m_pendingReleases.size() < kReleaseBatchSize || State() != ChannelState::Connected)
        return;

    // Out of the queue first: it may grow during the wait.
    const std::size_t count = std::min(m_pendingReleases.size(), kMostThatFit);
    KZybIpcVar objects;
    objects.SetBytes(m_pendingReleases.data(), static_cast<int>(count * sizeof(std::uint32_t)));
    m_pendingReleases.erase(m_pendingReleases.begin(), m_pendingReleases.begin() + count);

    KZybIpcVarList ignored;
    CallAndWait({objects, KZybIpcVar(static_cast<std::int32_t>(RequestKind::Release))}, ignored);
}
