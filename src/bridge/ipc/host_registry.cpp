#include "bridge/ipc/host_registry.h"

#include "bridge/ipc/names.h"

#include <QCoreApplication>

using namespace zybipc;

std::int32_t RegisterRootObj(IIpcRootObject* root)
{
    if (!root)
        return 0;
    KIpcHostRegistry::Instance().Register(*root);
    return 1;
}

KIpcHostRegistry& KIpcHostRegistry::Instance()
{
    static KIpcHostRegistry registry;
    return registry;
}

void KIpcHostRegistry::Register(IIpcRootObject& root)
{
    KZybIpcVar application;
    root.GetName(&application);
    m_rootDescriber = root.GetRootDescriber();
    m_rootValue.Clear();
    root.GetRootObject(&m_rootValue);
    m_root = &root;

    const QString name = ChannelName(root.GetOwnerProcessId(), application.Text().toString());
    m_channels.push_back(std::make_shared<KIpcBeConnectChannel>(*this, name, root.GetSerial()));
    if (m_thread && !m_thread->isFinished())
        return;

    m_thread.reset();
    m_thread = std::make_unique<KIpcThread>(root, m_channels.back(), [] { Instance().OnScan(); });
    // From then on the host may destroy its root, so the thread must not post to it.
    if (QCoreApplication* const host = QCoreApplication::instance())
        QObject::connect(host, &QCoreApplication::aboutToQuit, m_thread.get(), [this] { shutDown(); });
    m_thread->start(QThread::NormalPriority);
}

void KIpcHostRegistry::OnScan()
{
    IpcMessage message;
    if (!m_thread || !ReadMessage(m_thread->Channel().MessageArea(), message)
        || message.kind != MessageKind::Connect)
        return;
    if (const std::shared_ptr channel = FindChannel(ItemAt(message.items.Items(), 0).Text())) {
        channel->Accept();
        channel->ServeRequests();
    }
}

std::shared_ptr<KIpcBeConnectChannel> KIpcHostRegistry::FindChannel(QStringView name)
{
    PurgeClosed();
    const auto found =
        std::ranges::find_if(m_channels, [&](const auto& each) { return each->Name() == name; });
    return found != m_channels.end() ? *found : nullptr;
}

void KIpcHostRegistry::PurgeClosed()
{
    std::erase_if(m_channels, [](const auto& channel) { return channel->State() == ChannelState::Closed; });
}

void KIpcHostRegistry::shutDown()
{
    m_thread.reset();
    m_channels.clear();
}
