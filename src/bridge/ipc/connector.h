#pragma once

#include "bridge/ipc/channel_registry.h"
#include "bridge/ipc/object_stub.h"

#include <zodar/host_api.h>

// Gives the macros of one IDE root the application objects of the suite.
class KIpcHostAppConnector
{
public:
    // Neither is counted, and the service may be null.
    KIpcHostAppConnector(IKCoreObject& hostObject, IJSHostService* hostService);

    // Whatever its letter case, and the white space around it.
    static bool IsProgId(QStringView name);

    // The host's own object when it is that application itself. False when the application cannot be reached.
    bool CreateRemoteObject(QStringView progId, KJSVariant* result, JSApiObject* objectType);

private:
    void getOwnApplication(KJSVariant* result, JSApiObject* objectType) const;

    IKCoreObject& m_hostObject;
    IJSHostService* const m_hostService;
    KIpcChannelRegistry m_registry;
    const std::shared_ptr<KIpcRemoteTypes> m_types = std::make_shared<KIpcRemoteTypes>();
};
