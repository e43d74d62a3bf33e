#pragma once

#include "bridge/ipc/names.h"
#include "bridge/ipc/records.h"

#include <os/named_event.h>
#include <os/process_watch.h>
#include <os/shared_segment.h>

#include <map>
#include <set>

namespace zybipc {

using os::IsProcessAlive;

enum class ChannelState : std::uint32_t { Idle = 0, Connecting = 1, Connected = 2, Closed = 3 };

struct IpcProcessInfo
{
    qint64 processId = 0;
    QString text; // the application's code
};

// A channel without a segment has no name and no processes, and is closed.
struct IIpcChannel
{
    virtual ~IIpcChannel() = default;
    virtual QString Name() const = 0;
    virtual IpcProcessInfo OwnerInfo() const = 0;
    virtual IpcProcessInfo PeerInfo() const = 0;
    virtual ChannelState State() const = 0;
    // A closed channel stays closed.
    virtual void SetState(ChannelState state) = 0;
    virtual int Serial() const = 0;
    virtual HRESULT HandleMessage(const KZybIpcVarList& request, KZybIpcVarList& reply) = 0;
    // They nest, and the outermost pair encloses one conversation.
    virtual void BeginExec() = 0;
    virtual void EndExec() = 0;
    virtual void Close() = 0;
};

} // namespace zybipc

// What the two ends of a channel have in common. The segment begins with the connection record, and the rest
// of it holds one message. Nothing locks it: each side writes only after the other's event gave it the turn.
class KIpcChannel : public zybipc::IIpcChannel
{
public:
    ~KIpcChannel() override;

    QString Name() const override;
    zybipc::IpcProcessInfo OwnerInfo() const override;
    zybipc::IpcProcessInfo PeerInfo() const override;
    zybipc::ChannelState State() const override;
    void SetState(zybipc::ChannelState state) override;
    int Serial() const override { return m_serial; }
    HRESULT HandleMessage(const KZybIpcVarList&, KZybIpcVarList&) override { return S_OK; }
    void BeginExec() override { ++m_execNesting; }
    void EndExec() override;
    void Close() override;

    void WriteConnectionRecord(const QString& name, const zybipc::IpcProcessInfo& owner,
                               const zybipc::IpcProcessInfo& peer);
    // Empty without a segment.
    std::span<std::byte> MessageArea() const;
    const os::NamedEvent& InitFinishedEvent() const { return m_initFinished; }

protected:
    using Event = zybipc::Event;

    static constexpr int kSegmentSize = 4 << 20;
    // The other side mostly answers within this, and then a thread that waits for it stays awake so long:
    // waking one that slept costs more than the answer.
    static constexpr std::chrono::microseconds kPromptAnswer{20};

    KIpcChannel(qint64 ownerProcessId, int serial);

    // Opened on first use, because its name comes from the connection record. Valid until Close().
    const os::NamedEvent& event(Event which);
    // A step of a wait for the first event that is set. It stays awake at first if the same wait was answered
    // promptly the last time. On a busy machine it rarely is, and a thread that stays awake for nothing holds
    // up the others.
    os::NamedEvent::WaitResult waitForAny(std::initializer_list<const os::NamedEvent*> events,
                                          std::chrono::milliseconds step);

    os::SharedSegment m_segment;

private:
    struct ConnectionRecord;

    ConnectionRecord* record() const;

    const int m_serial;
    int m_execNesting = 0;
    const os::NamedEvent m_initFinished;
    std::map<Event, os::NamedEvent> m_events;
    std::set<const os::NamedEvent*> m_lateAnswers;
};
