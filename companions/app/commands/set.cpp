#include "commands/commands.h"
#include "host/host.h"

#include <suite/settings.h>

#include <QFileInfo>

#include <cerrno>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const std::map<QString, HRESULT (IKZYBSettings::*)(bool)> kSetters = {
    {"DisAllowIdRedeclaration", &IKZYBSettings::SetDisallowIdRedeclaration},
    {"DisAllowInvalidExpressionInGlobal", &IKZYBSettings::SetDisallowInvalidExpressionInGlobal},
};

// The settings tell only that they could not be stored. The system's reason is what stands in the way of
// their file: the file itself, or the nearest folder above it that exists.
QString whyNotStored(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return qt_error_string(EISDIR);
    QString folder = file.absolutePath();
    while (!QFileInfo::exists(folder) && folder != QFileInfo(folder).absolutePath())
        folder = QFileInfo(folder).absolutePath();
    if (!QFileInfo(folder).isDir())
        return qt_error_string(ENOTDIR);
    const bool writable = file.exists() ? access(QFile::encodeName(path).constData(), W_OK) == 0
                                        : access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
    if (!writable)
        return qt_error_string(errno);
    struct statvfs space = {};
    if (statvfs(QFile::encodeName(folder).constData(), &space) == 0 && space.f_bavail == 0)
        return qt_error_string(ENOSPC);
    return QStringLiteral("the system gave no reason");
}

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
    if (FAILED((host.ide().GetSettings()->*setter->second)(options.value == "true"))) {
        const QString file = vrx::KVersionSettings().fileName();
        throw CommandError(file, "the setting cannot be stored: " + whyNotStored(file));
    }
    return ExitStatus::Done;
}
