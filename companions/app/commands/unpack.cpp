#include "commands/commands.h"
#include "commands/project_files.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

using ModuleFiles = std::map<QString, IKJSModuleBase*>;

// The names in a project document are whatever its writer chose.
ModuleFiles planFiles(IKJSModules& modules, const QString& document)
{
    static const QRegularExpression controlCharacter(R"([\x00-\x1F])");

    ModuleFiles files;
    for (int index = 0; IKJSModuleBase* const module = modules.GetItem(index); ++index) {
        const QString name = QStringView(module->GetName()).toString();
        if (!CheckName(name) || name != name.trimmed() || name.contains(controlCharacter))
            throw CommandError(document, QString("the module name \"%1\" is no plain file name").arg(name));
        const QString file = name + ModuleFileExtension(module->GetType());
        if (!files.emplace(file, module).second)
            throw CommandError(document, QString("two modules would share the file \"%1\"").arg(file));
    }
    return files;
}

// Every file is written before the first takes its place, so a failure leaves the folder as it was.
void writeFiles(IKJSProject& project, const ModuleFiles& files, const QDir& folder)
{
    const QTemporaryDir staging(folder.filePath(".zodar-XXXXXX"));
    if (!staging.isValid())
        throw CommandError(folder.path(), "cannot be written: " + staging.errorString());

    for (const auto& [name, module] : files) {
        const QFileInfo target(folder, name);
        if (target.isDir()
            || project.ExportModule(Utf16(staging.filePath(name)), module) != ModuleFileResult::Done)
            throw CommandError(target.filePath(), "cannot be written");
        if (target.exists())
            QFile::setPermissions(staging.filePath(name), target.permissions());
    }
    for (const auto& [name, module] : files) {
        if (std::rename(QFile::encodeName(staging.filePath(name)), QFile::encodeName(folder.filePath(name)))
            != 0)
            throw CommandError(folder.filePath(name), "cannot be written: " + qt_error_string(errno));
    }
}

} // namespace

ExitStatus Unpack(const Options& options)
{
    if (!IsProjectDocument(options.files.first()))
        throw CommandError(options.files.first(), "is no project document (.xml)");
    Host host;
    IKJSProject& project = OpenProjectFiles(host, options.files);
    const ModuleFiles files = planFiles(*project.GetModules(), options.files.first());

    const bool existed = QFileInfo::exists(options.output);
    if (!QDir().mkpath(options.output))
        throw CommandError(options.output, "cannot be made a folder");
    auto removeNewFolder = qScopeGuard([&] { existed || QDir().rmdir(options.output); });
    writeFiles(project, files, options.output);
    removeNewFolder.dismiss();
    return ExitStatus::Done;
}
