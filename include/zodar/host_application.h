#pragma once

// What the library asks of the application that loads it. The host implements these. What they answer is
// lent, and stays the host's.

#include <zodar/core_interfaces.h>

#include <QMap>
#include <QString>

struct IKJSIDE;
struct INetworkManagerFactory;

// What the host application's GetTypeCode() answers.
namespace ApplicationType {
inline constexpr std::uint32_t Spreadsheet = 0x800002A1;
inline constexpr std::uint32_t WordProcessor = 0x80000117;
inline constexpr std::uint32_t Presentation = 0x80000401;
inline constexpr std::uint32_t PdfEditor = 0x800004DB;
} // namespace ApplicationType

// The key of the filter that is the source of the application's events, and likewise of a document's: an
// IDispatch with type information and connection points.
inline constexpr int kEventSourceFilter = 0;

struct IKApplicationServices
{
    virtual void Trace(const QString& category, const QString& message) = 0;
    virtual void ReportUsage(const QString& event, const QMap<QString, QString>& values, int flags) = 0;

protected:
    ~IKApplicationServices() = default;
};

// Receives KCoreObject::ForwardToRootService. The arguments mean what the host makes of them.
struct IKRootService : IUnknown
{
    virtual HRESULT Forward(std::intptr_t first, std::intptr_t second, std::intptr_t third) = 0;
};

// The root of every model object. It is built on KCoreObject, is its own root, and answers IsRootAlive().
struct IKApplication : IKCoreObject
{
    static constexpr IID kIid{"91D4A6F3-20B8-47C5-8E6A-C73F05B1D24E"};

    // Null when the host has none; no editor window is made then.
    virtual IKApplicationServices* GetApplicationServices() = 0;
    // With 0, the IDE root that CreateZYB made for this host.
    virtual IKJSIDE* GetIDE(int index) = 0;
    // The editor is about to be shown. The arguments are 0.
    virtual void PrepareShowIDE(int, int, int) = 0;
    // Whether a new main window is told of the projects that are open already.
    virtual bool ShouldAnnounceProjects() = 0;
    // May be null.
    virtual IKRootService* GetRootService() = 0;
    // Lent; null when the host has no network. First asked for when a script sends a request.
    virtual INetworkManagerFactory* GetNetworkManagerFactory() { return nullptr; }
};

// The host application of a model object, lent; null when it has none.
inline IKApplication* ApplicationOf(IKCoreObject& object)
{
    return Query<IKApplication>(object.GetRoot()).get();
}
