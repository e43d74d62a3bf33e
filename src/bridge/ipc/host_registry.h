#pragma once

#include "bridge/ipc/be_connect_channel.h"
#include "bridge/ipc/serving_thread.h"

// What this process serves. It is used on the main thread only.
class KIpcHostRegistry
{
public:
    static KIpcHostRegistry& Instance();

    // A further registration adds a channel and replaces the root. The thread stays with the first one.
    void Register(IIpcRootObject& root);

    // Those of the latest registration.
    IIpcRootObject& Root() const { return *m_root; }
    const KZybIpcVar& RootValue() const { return m_rootValue; }
    zybipc::Describer RootDescriber() const { return m_rootDescriber; }

private:
    void OnScan();
    std::shared_ptr<KIpcBeConnectChannel> FindChannel(QStringView name);
    void PurgeClosed();
    void shutDown();

    IIpcRootObject* m_root = nullptr;
    KZybIpcVar m_rootValue;
    zybipc::Describer m_rootDescriber = nullptr;
    std::vector<std::shared_ptr<KIpcBeConnectChannel>> m_channels;
    std::unique_ptr<zybipc::KIpcThread> m_thread;
};
