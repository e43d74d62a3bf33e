#include "commands/commands.h"
#include "commands/project_files.h"

#include <os/replace_file.h>

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <deque>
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

// Every file is written before the first takes its place, so a failure leaves the folder as it was. A
// module's file that is no regular file, such as a pipe, is written into at once.
void writeFiles(IKJSProject& project, const ModuleFiles& files, const QDir& folder)
{
    const QTemporaryDir exported;
    if (!exported.isValid())
        throw CommandError(exported.path(), "cannot be written: " + exported.errorString());

    QStringList targets;
    std::deque<os::FileReplacement> replacements;
    for (const auto& [name, module] : files) {
        const QString target = folder.filePath(name);
        targets.append(target);
        QFile file(exported.filePath(name));
        if (project.ExportModule(Utf16(file.fileName()), module) != ModuleFileResult::Done
            || !file.open(QIODevice::ReadOnly))
            throw CommandError(target, "cannot be written");
        if (os::FileReplacement& replacement = replacements.emplace_back(target);
            !replacement.Write(file.readAll()))
            throw CommandError(target, "cannot be written: " + replacement.ErrorString());
    }
    for (int index = 0; index < targets.size(); ++index) {
        if (!replacements[index].Commit())
            throw CommandError(targets[index], "cannot be written: " + replacements[index].ErrorString());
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
