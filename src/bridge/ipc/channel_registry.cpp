#include "bridge/ipc/channel_registry.h"

#include "bridge/ipc/names.h"

#include <suite/process.h>

#include <QCoreApplication>

using namespace zybipc;

KIpcChannelRegistry::~KIpcChannelRegistry()
{
    for (const auto& channel : m_channels)
        channel->Close();
}

std::shared_ptr<KIpcConnectChannel> KIpcChannelRegistry::GetOrCreate(const QString& exePath,
                                                                     const QString& application)
{
    // One count for the process: the names made from it do not tell one root from another.
    static int nextSerial = 0;

    const qint64 ownId = QCoreApplication::applicationPid();
    const QString name = ChannelName(ownId, application);
    PurgeDead();
    if (const auto open = std::ranges::find(m_channels, name, &KIpcChannel::Name); open != m_channels.end())
        return *open;

    auto channel = std::make_shared<KIpcConnectChannel>(name, ownId, nextSerial++);
    const std::optional hostId = StartHost(*channel, exePath, application);
    if (!hostId)
        return nullptr;
    channel->WriteConnectionRecord(name, {ownId, m_ownerText}, {*hostId, application});
    return m_channels.emplace_back(std::move(channel));
}

std::optional<qint64> KIpcChannelRegistry::StartHost(KIpcConnectChannel& channel, const QString& exePath,
                                                     const QString& application) const
{
    constexpr std::chrono::seconds kStartLimit{20};

    const qint64 ownId = QCoreApplication::applicationPid();
    const KZybIpcVarList start{KZybIpcVar(m_ownerText), KZybIpcVar(ValueType::Int64, ownId),
                               KZybIpcVar(application)};
    if (!WriteMessage(channel.MessageArea(), MessageKind::Start, start))
        return std::nullopt;

    qint64 hostId = 0;
    if (!application.isEmpty()) {
        const QString automation = QStringLiteral("/jsautomation-%1#%2").arg(ownId).arg(channel.Serial());
        vrx::ksafe::KProcess::StartDetach(exePath, {"/quillonara", '/' + application, "/w", automation}, {},
                                          &hostId);
    }

    // The launcher need not be the process that serves.
    IpcMessage announcement;
    if (!channel.InitFinishedEvent().Wait(kStartLimit) || !ReadMessage(channel.MessageArea(), announcement))
        return std::nullopt;
    return announcement.items.Count() > 0 ? announcement.items.Item(0)->ToInt64() : hostId;
}

void KIpcChannelRegistry::PurgeDead()
{
    std::erase_if(m_channels, [](const auto& channel) {
        const bool dead = channel->State() == ChannelState::Closed;
        if (dead)
            channel->Close();
        return dead;
    });
}
