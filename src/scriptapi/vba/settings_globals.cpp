#include "scriptapi/vba/globals.h"

#include "scriptapi/core/argument_check.h"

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

    // The groups that the two names stand for, as Qt stores them: "a/b" is two groups, "" none.
    static QStringList GroupsOf(const QString& application, const QString& section)
    {
        return (application + u'/' + section).split(u'/', Qt::SkipEmptyParts);
    }

    // An empty section asks only for the application. No group at all would be the store of every
    // application, which no name reaches.
    static bool HasGroup(const QString& application, const QString& section)
    {
        const QStringList groups = GroupsOf(application, section);
        vrx::KVersionSettings settings;
        BeginBaseGroups(settings);
        for (const QString& group : groups) {
            if (!settings.childGroups().contains(group))
                return false;
            settings.beginGroup(group);
        }
        return !groups.isEmpty();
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
            if (IsGiven(arguments, index))
                *field = arguments[index].ToQString();
            ++index;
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
    // Qt stores nothing under an empty key, and nothing else could read a value outside every group.
    if (setting.key.isEmpty() || ZybProgramSettings::GroupsOf(setting.application, setting.section).isEmpty())
        return E_FAIL;
    ZybProgramSettings settings(setting.application, setting.section);
    return settings.store([&] { settings.setValue(setting.key, setting.value); });
}

// Without a key, the whole section goes.
HRESULT VbaGlobal::DeleteSetting(JSApiCall* call)
{
    const Setting setting(call->arguments);
    if (!IsGiven(call->arguments, 1) || !ZybProgramSettings::HasGroup(setting.application, setting.section))
        return E_FAIL;
    ZybProgramSettings settings(setting.application, setting.section);
    return settings.store([&] { settings.remove(setting.key); });
}
