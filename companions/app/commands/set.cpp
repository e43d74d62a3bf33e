#include "commands/commands.h"
#include "host/host.h"

namespace {

const std::map<QString, HRESULT (IKZYBSettings::*)(bool)> kSetters = {
    {"DisAllowIdRedeclaration", &IKZYBSettings::SetDisallowIdRedeclaration},
    {"DisAllowInvalidExpressionInGlobal", &IKZYBSettings::SetDisallowInvalidExpressionInGlobal},
};

} // namespace

ExitStatus Set(const Options& options)
{
    const auto setter = kSetters.find(options.setting);
    if (setter == kSetters.end()) {
        QStringList names;
        for (const auto& [name, unused] : kSetters)
            names.append(name);
        throw CommandError(QString("there is no setting \"%1\"; the settings are %2")
                               .arg(options.setting, names.join(" and ")));
    }

    const Host host;
    if (FAILED((host.ide().GetSettings()->*setter->second)(options.value == "true")))
        throw CommandError("the setting cannot be stored");
    return ExitStatus::Done;
}
