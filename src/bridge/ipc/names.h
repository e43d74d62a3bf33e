#pragma once

// The names by which the two processes of a channel find its segment and its events. The owner is the
// process whose macros send requests, the host the one that serves them. Both sides must build the same
// names, so nothing here may change.

#include <QString>

#include <array>

namespace zybipc {

inline QString ChannelName(qint64 owner, const QString& application)
{
    return QStringLiteral("Channel_%1_").arg(owner) + application;
}

inline QString SharedMemoryKey(const QString& channelName, int serial)
{
    return "ShareMemory_" + channelName + QString::number(serial);
}

enum class Event {
    InitFinished, // the host runs, and has written its process id
    Scan,         // the owner asks for a conversation
    Exit,         // ends the host's thread
    Connect,      // the host grants the conversation
    Notify,       // a request is written
    ConnectWait,  // a reply is written
    EndExec,      // the conversation is over
    LevelNotify,  // the host has begun to serve while it was serving already
    RenderNest,   // the owner's answer to that, which ends the inner level
    Abandon,      // makes the owner give up its wait; the library never sets it
};

struct ChannelIds
{
    qint64 owner = 0;
    qint64 host = 0;
    int serial = 0;
};

// An event's name is a prefix and two numbers: a process id, then the serial or the host's id.
inline QString EventName(Event event, const ChannelIds& ids)
{
    struct Naming
    {
        const char* prefix;
        qint64 ChannelIds::*process;
        bool withHost; // else with the serial
    };
    constexpr std::array kNamings{
        Naming{"Event_InitFinished_", &ChannelIds::owner, false},
        Naming{"Event_Scan_", &ChannelIds::host, false},
        Naming{"Event_Exit_", &ChannelIds::host, false},
        Naming{"Event_Connect_", &ChannelIds::owner, false},
        Naming{"MPIPC_Event_Notify_", &ChannelIds::owner, true},
        Naming{"MPIPC_Event_ConnectWait_", &ChannelIds::owner, false},
        Naming{"MPIPC_EndExec_", &ChannelIds::host, false},
        Naming{"MPIPC_Event_LevelNotify_", &ChannelIds::owner, true},
        Naming{"MPIPC_Event_RenderNest_", &ChannelIds::owner, true},
        Naming{"MPIPC_Event_Abandon_", &ChannelIds::host, false},
    };
    static_assert(kNamings.size() == static_cast<std::size_t>(Event::Abandon) + 1);
    const Naming& naming = kNamings.at(static_cast<std::size_t>(event));
    return QLatin1String(naming.prefix) + QString::number(ids.*naming.process)
           + (naming.withHost ? u'_' + QString::number(ids.host) : u'.' + QString::number(ids.serial));
}

} // namespace zybipc
