#include "bridge/ipc/connector.h"

#include <suite/dirs.h>
#include <zodar/host_application.h>

using namespace zybipc;

namespace {

struct Application
{
    const char* progId; // null for one that cannot be driven
    std::optional<std::uint32_t> type;
    const char* code;
};

constexpr Application kApplications[] = {
    {"kulx.application", ApplicationType::Spreadsheet, "ulx"},
    {"kqel.application", ApplicationType::WordProcessor, "qel"},
    {"kqvu.application", ApplicationType::Presentation, "qvu"},
    {nullptr, ApplicationType::PdfEditor, "pdf"},
    {"ipczybtest", std::nullopt, ""},
};

const Application* findApplication(QStringView progId)
{
    for (const Application& application : kApplications) {
        if (application.progId
            && progId.trimmed().compare(QLatin1String(application.progId), Qt::CaseInsensitive) == 0)
            return &application;
    }
    return nullptr;
}

QString codeOf(std::uint32_t type)
{
    const auto* const found = std::ranges::find(kApplications, std::optional(type), &Application::type);
    return found != std::end(kApplications) ? found->code : "";
}

} // namespace

KIpcHostAppConnector::KIpcHostAppConnector(IKCoreObject& hostObject, IJSHostService* hostService)
    : m_hostObject(hostObject), m_hostService(hostService), m_registry(codeOf(hostObject.GetTypeCode()))
{}

bool KIpcHostAppConnector::IsProgId(QStringView name)
{
    return findApplication(name) != nullptr;
}

bool KIpcHostAppConnector::CreateRemoteObject(QStringView progId, KJSVariant* result, JSApiObject* objectType)
{
    // The host of a channel that looks open may have ended since its last request.
    constexpr int kAttempts = 2;

    const Application* const application = findApplication(progId);
    if (!application)
        return false;
    if (application->type == m_hostObject.GetTypeCode()) {
        getOwnApplication(result, objectType);
        return true;
    }

    const KZybIpcVarList request{KZybIpcVar(ValueType::Handle, 0),
                                 KZybIpcVar(static_cast<std::int32_t>(RequestKind::RootObject))};
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::shared_ptr channel = m_registry.GetOrCreate(vrx::dirs::launchExePath(), application->code);
        if (!channel)
            return false;
        if (KZybIpcVarList reply; SUCCEEDED(channel->HandleMessage(request, reply))) {
            KIpcObjStub::TakeObject(channel, m_types, ItemAt(reply.Items(), 0).Items(), *result, objectType);
            return true;
        }
    }
    return false;
}

void KIpcHostAppConnector::getOwnApplication(KJSVariant* result, JSApiObject* objectType) const
{
    result->Clear();
    result->vt = VT_DISPATCH;
    result->pdispVal = Query<IDispatch>(m_hostObject.GetFilter(kEventSourceFilter)).detach();
    if (m_hostService)
        m_hostService->DescribeApplication(objectType);
}
