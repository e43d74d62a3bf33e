/*
 * Reads and writes two switches in the settings store; each public method pairs a key with
 * readSwitch or writeSwitch.
 */
#include "root/settings.h"

#include <suite/settings.h>

namespace {

constexpr char kGlobalExpressions[] = "zodar/ZODAR Settings/DisAllowInvalidExpressionInGlobal";
constexpr char kRedeclaration[] = "zodar/ZODAR Settings/DisAllowIdRedeclaration";

// The user's own value wins, then the system-wide one; with neither, the switch is on.
bool readSwitch(const char* key)
{
    if (const vrx::KVersionSettings user; user.contains(key))
        return user.value(key).toBool();
    return vrx::KVersionSettings(QSettings::SystemScope).value(key, true).toBool();
}

HRESULT writeSwitch(const char* key, bool on)
{
    vrx::KVersionSettings user;
    user.setValue(key, int{on});
    // Written out now, so that status() can tell whether the store took the value.
    user.sync();
    return user.status() == QSettings::NoError ? S_OK : E_FAIL;
}

} // namespace

bool KZybSettings::GetDisallowInvalidExpressionInGlobal()
{
    return readSwitch(kGlobalExpressions);
}

HRESULT KZybSettings::SetDisallowInvalidExpressionInGlobal(bool disallow)
{
    return writeSwitch(kGlobalExpressions, disallow);
}

bool KZybSettings::GetDisallowIdRedeclaration()
{
    return readSwitch(kRedeclaration);
}

HRESULT KZybSettings::SetDisallowIdRedeclaration(bool disallow)
{
    return writeSwitch(kRedeclaration, disallow);
}
