#pragma once

// The names by which the two processes of a channel find its segment and its events. The owner is the
// process whose macros send requests, the host the one that serves them.

#include <QString>

namespace zybipc {

inline QString ChannelName(qint64 owner, const QString& application)
{
    return QStringLiteral("Channel_%1_").arg(owner) + application;
}

inline QString SharedMemoryKey(const QString& channelName, int serial)
{
    return "ShareMemory_" + channelName + QString::number(serial);
}

// The host runs, and has written its process id.
inline QString InitFinishedEventName(qint64 owner, int serial)
{
    return QStringLiteral("Event_InitFinished_%1.%2").arg(owner).arg(serial);
}

// The owner asks for a conversation.
inline QString ScanEventName(qint64 host, int serial)
{
    return QStringLiteral("Event_Scan_%1.%2").arg(host).arg(serial);
}

// Ends the host's thread.
inline QString ExitEventName(qint64 host, int serial)
{
    return QStringLiteral("Event_Exit_%1.%2").arg(host).arg(serial);
}

// The host grants a conversation.
inline QString ConnectEventName(qint64 owner, int serial)
{
    return QStringLiteral("Event_Connect_%1.%2").arg(owner).arg(serial);
}

// A request is written.
inline QString NotifyEventName(qint64 owner, qint64 host)
{
    return QStringLiteral("MPIPC_Event_Notify_%1_%2").arg(owner).arg(host);
}

// A reply is written.
inline QString ConnectWaitEventName(qint64 owner, int serial)
{
    return QStringLiteral("MPIPC_Event_ConnectWait_%1.%2").arg(owner).arg(serial);
}

// The conversation is over.
inline QString EndExecEventName(qint64 host, int serial)
{
    return QStringLiteral("MPIPC_EndExec_%1.%2").arg(host).arg(serial);
}

// The host has begun to serve while it was serving already.
inline QString LevelNotifyEventName(qint64 owner, qint64 host)
{
    return QStringLiteral("MPIPC_Event_LevelNotify_%1_%2").arg(owner).arg(host);
}

// The owner's answer to that, which ends the inner level.
inline QString RenderNestEventName(qint64 owner, qint64 host)
{
    return QStringLiteral("MPIPC_Event_RenderNest_%1_%2").arg(owner).arg(host);
}

// Makes the owner give up its wait. The library never sets it.
inline QString AbandonEventName(qint64 host, int serial)
{
    return QStringLiteral("MPIPC_Event_Abandon_%1.%2").arg(host).arg(serial);
}

} // namespace zybipc
