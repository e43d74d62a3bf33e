#include "bridge/addons/native_addons.h"

#include "bridge/addons/in_process.h"
#include "bridge/addons/out_of_process.h"

#include <suite/dirs.h>
#include <suite/process.h>
#include <suite/translation.h>
#include <zodar/notify.h>

#include <QCoreApplication>

namespace {

using Configuration = KZybAddonConfiguration;

// Up to the last dot.
QString groupOf(const QString& name)
{
    return name.left(name.lastIndexOf(u'.'));
}

// Answers the path of the library.
std::optional<QString> readConfiguration(KZybNativeAddons::Entry& entry)
{
    Configuration configuration;
    configuration.beginGroup(groupOf(entry.name));
    if (!configuration.contains(Configuration::kPath))
        return std::nullopt;
    entry.inproc = configuration.value(Configuration::kInProcess, entry.inproc).toBool();
    entry.crash = configuration.value(Configuration::kCrashed, entry.crash).toBool();
    return configuration.value(Configuration::kPath).toString();
}

ComPtr<KJSAddonObjWraper> loadOutOfProcess(const QString& library, IJSHostService& host)
{
    IJsOutProcAddonHost* const service = host.GetOutProcAddonHost();
    if (!service || !service->IsAvailable())
        return nullptr;
    const auto processId = static_cast<std::int32_t>(QCoreApplication::applicationPid());
    return WrapOutOfProcessObject(service->Load(library, processId), *service);
}

} // namespace

KZybAddonConfiguration::KZybAddonConfiguration()
    : QSettings(vrx::dirs::tarnwellHome() + "/qel/jsaddons/binary/QELNativeX.conf", IniFormat)
{
    setIniCodec("UTF-8");
}

KZybNativeAddons::Entry& KZybNativeAddons::GetEntry(const QString& name)
{
    return m_entries.try_emplace(name, Entry{name}).first->second;
}

HRESULT KZybNativeAddons::Load(Entry& entry, KJSAddonObjWraper** out, bool skipCrashQuestion)
{
    const std::optional library = out ? readConfiguration(entry) : std::nullopt;
    if (!library || !vrx::ksafe::KProcess::checkLocalFileSafe(*library))
        return E_FAIL;
    IJSHostService* const host = hostService();
    if (!host)
        return E_FAIL;

    if (!entry.inproc && entry.crash && !skipCrashQuestion) {
        if (!confirmAfterCrash(*library))
            return E_FAIL;
        WriteCrashFlag(groupOf(entry.name), false);
    }

    ComPtr<KJSAddonObjWraper> object;
    RunGuarded([&] {
        object = entry.inproc ? loadInProcess(entry, *library, *host) : loadOutOfProcess(*library, *host);
    });
    if (!object)
        return E_FAIL;
    *out = object.detach();
    return S_OK;
}

void KZybNativeAddons::NotifyAll(std::intptr_t value)
{
    IJSHostService* const host = value != 0 ? hostService() : nullptr;
    for (const auto& [name, entry] : m_entries) {
        if (!host || entry.inproc)
            continue;
        RunGuarded([&] {
            if (IJsOutProcAddonHost* const service = host->GetOutProcAddonHost())
                service->ReleaseAndNotify(0, value);
        });
    }
}

IJSHostService* KZybNativeAddons::hostService() const
{
    return Query<IZYB>(&m_root)->GetApiService()->GetHostService();
}

ComPtr<KJSAddonObjWraper> KZybNativeAddons::loadInProcess(Entry& entry, const QString& library,
                                                          IJSHostService& host)
{
    if (!entry.module)
        entry.module = host.LoadAddonLibrary(Utf16(library));
    if (!entry.module)
        return nullptr;

    std::shared_ptr<KZybAddonTypes>& types = m_types[entry.module];
    if (!types)
        types = std::make_shared<KZybAddonTypes>();
    return WrapInProcessObject(entry.module->GetRootObject(), types);
}

bool KZybNativeAddons::confirmAfterCrash(const QString& library)
{
    constexpr std::uint32_t kYesAndNo = 4;
    constexpr int kYes = 6;

    QString prompt = library;
    prompt += QStringView(vrx::kCachedTr("zodar", "An exception occurred in dll, continue to load ?",
                                         "TxZYB_NATIVEX_QUESTION"));
    int answer = 0;
    m_root.EnsureMainWindow();
    Notify<NotifyId::MessageBox>(m_root, &m_root, MakeBstr(prompt).get(), nullptr, kYesAndNo, &answer);
    return answer == kYes;
}

void KZybNativeAddons::WriteCrashFlag(const QString& group, bool value)
{
    Configuration configuration;
    configuration.beginGroup(group);
    configuration.setValue(Configuration::kCrashed, value);
}
