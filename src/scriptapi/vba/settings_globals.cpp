#include "scriptapi/vba/globals.h"

#include <suite/settings.h>

namespace {

// One section of the macros' own corner of the suite's settings.
class ZybProgramSettings : public vrx::KVersionSettings
{
public:
    ZybProgramSettings(const QString& application, const QString& section)
    {
        BeginBaseGroups(*this);
        beginGroup(application);
        beginGroup(section);
    }

    // An empty section asks only for the application. A name may hold several groups, as "a/b" does, or none,
    // as "" does: it is asked for as Qt stores it.
    static bool HasGroup(const QString& application, const QString& section)
    {
        vrx::KVersionSettings settings;
        BeginBaseGroups(settings);
        for (const QString& name : {application, section}) {
            for (const QString& group : name.split(u'/', Qt::SkipEmptyParts)) {
                if (!settings.childGroups().contains(group))
                    return false;
                settings.beginGroup(group);
            }
        }
        return true;
    }

    // Asks first, because Qt would keep in memory a change that it cannot store.
    template <class Change>
    HRESULT store(Change change)
    {
        if (!isWritable())
            return E_FAIL;
        change();
        sync();
        return status() == NoError ? S_OK : E_FAIL;
    }

private:
    static void BeginBaseGroups(QSettings& settings)
    {
        settings.beginGroup(QStringLiteral("zodar"));
        settings.beginGroup(QStringLiteral("ZODAR Program Settings"));
    }
};

// The arguments of all three functions. One that is missing is empty.
struct Setting
{
    explicit Setting(JSApiArguments& arguments)
    {
        int index = 0;
        for (QString* const field : {&application, &section, &key, &value}) {
            if (index < arguments.count)
                *field = arguments[index++].ToQString();
        }
    }

    QString application;
    QString section;
    QString key;
    QString value;
};

} // namespace

HRESULT VbaGlobal::GetSetting(JSApiCall* call)
{
    const auto [application, section, key, fallback] = Setting(call->arguments);
    const bool mayExist = !key.isEmpty() && ZybProgramSettings::HasGroup(application, section);
    call->result.SetString(mayExist ? ZybProgramSettings(application, section).value(key, fallback).toString()
                                    : fallback);
    return S_OK;
}

HRESULT VbaGlobal::SaveSetting(JSApiCall* call)
{
    const Setting setting(call->arguments);
    // Qt stores nothing under an empty key.
    if (setting.key.isEmpty())
        return E_FAIL;
    ZybProgramSettings settings(setting.application, setting.section);
    return settings.store([&] { settings.setValue(setting.key, setting.value); });
}

// Without a key, the whole section goes.
HRESULT VbaGlobal::DeleteSetting(JSApiCall* call)
{
    const Setting setting(call->arguments);
    if (call->arguments.count < 2 || !ZybProgramSettings::HasGroup(setting.application, setting.section))
        return E_FAIL;
    ZybProgramSettings settings(setting.application, setting.section);
    return settings.store([&] { settings.remove(setting.key); });
}
