#include "bridge/ipc/channel.h"

#include <atomic>

using namespace zybipc;
using namespace std::chrono_literals;

// The texts end with zero units.
struct KIpcChannel::ConnectionRecord
{
    char16_t name[32];
    ChannelState state;
    char16_t ownerText[34];
    std::int64_t ownerId;
    char16_t peerText[32];
    std::int64_t peerId;
};

namespace {

QString readField(std::span<const char16_t> field)
{
    return QStringView(field.data(), std::ranges::find(field, u'\0') - field.begin()).toString();
}

void writeField(std::span<char16_t> field, QStringView text)
{
    std::copy_n(text.utf16(), std::min(text.size(), qsizetype(field.size() - 1)), field.begin());
}

} // namespace

KIpcChannel::KIpcChannel(qint64 ownerProcessId, int serial)
    : m_serial(serial),
      m_initFinished(EventName(Event::InitFinished, {.owner = ownerProcessId, .serial = serial}))
{}

KIpcChannel::~KIpcChannel()
{
    KIpcChannel::Close();
}

QString KIpcChannel::Name() const
{
    return record() ? readField(record()->name) : QString();
}

IpcProcessInfo KIpcChannel::OwnerInfo() const
{
    return record() ? IpcProcessInfo{record()->ownerId, readField(record()->ownerText)} : IpcProcessInfo();
}

IpcProcessInfo KIpcChannel::PeerInfo() const
{
    return record() ? IpcProcessInfo{record()->peerId, readField(record()->peerText)} : IpcProcessInfo();
}

ChannelState KIpcChannel::State() const
{
    return record() ? std::min(std::atomic_ref(record()->state).load(), ChannelState::Closed)
                    : ChannelState::Closed;
}

// The other side may close the channel at any moment.
void KIpcChannel::SetState(ChannelState state)
{
    if (ChannelState known = State(); known != ChannelState::Closed)
        while (!std::atomic_ref(record()->state).compare_exchange_weak(known, state)
               && known < ChannelState::Closed) {
        }
}

void KIpcChannel::EndExec()
{
    if (--m_execNesting > 0 || !record())
        return;
    event(Event::EndExec).Set();
    SetState(ChannelState::Idle);
}

void KIpcChannel::Close()
{
    KIpcChannel::SetState(ChannelState::Closed);
    m_lateAnswers.clear();
    m_events.clear();
    m_segment.Detach();
    // A peer that was killed has cleaned up nothing.
    os::SharedName::RemoveAbandoned();
}

void KIpcChannel::WriteConnectionRecord(const QString& name, const IpcProcessInfo& owner,
                                        const IpcProcessInfo& peer)
{
    ConnectionRecord fresh{.ownerId = owner.processId, .peerId = peer.processId};
    writeField(fresh.name, name);
    writeField(fresh.ownerText, owner.text);
    writeField(fresh.peerText, peer.text);
    if (record())
        *record() = fresh;
}

std::span<std::byte> KIpcChannel::MessageArea() const
{
    return record() ? m_segment.bytes().subspan(sizeof(ConnectionRecord)) : std::span<std::byte>();
}

const os::NamedEvent& KIpcChannel::event(Event which)
{
    const auto found = m_events.find(which);
    if (found != m_events.end())
        return found->second;
    const ChannelIds ids{OwnerInfo().processId, PeerInfo().processId, m_serial};
    return m_events.emplace(which, EventName(which, ids)).first->second;
}

os::NamedEvent::WaitResult KIpcChannel::waitForAny(std::initializer_list<const os::NamedEvent*> events,
                                                   std::chrono::milliseconds step)
{
    const os::NamedEvent* const first = *events.begin();
    const auto start = std::chrono::steady_clock::now();
    const os::NamedEvent::WaitResult result =
        os::NamedEvent::WaitForAny(events, step, m_lateAnswers.contains(first) ? 0us : kPromptAnswer);
    if (result.signalled && std::chrono::steady_clock::now() - start <= kPromptAnswer)
        m_lateAnswers.erase(first);
    else
        m_lateAnswers.insert(first);
    return result;
}

KIpcChannel::ConnectionRecord* KIpcChannel::record() const
{
    static_assert(offsetof(ConnectionRecord, ownerId) == 136 && sizeof(ConnectionRecord) == 216);
    return reinterpret_cast<ConnectionRecord*>(m_segment.bytes().data());
}
