#include "commands/commands.h"
#include "commands/project_files.h"

#include <os/replace_file.h>
#include <os/transfer.h>

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <map>
#include <optional>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The library writes a module's file to a path; this one is in memory, so that only the module's own file can
// meet a full disk. None, with errno, when the module cannot be exported.
std::optional<QByteArray> exportModule(IKJSProject& project, IKJSModuleBase& module)
{
    const os::Descriptor memory(memfd_create("module", MFD_CLOEXEC));
    if (!memory)
        return std::nullopt;
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(memory.get());
    errno = 0;
    if (project.ExportModule(Utf16(path), &module) != ModuleFileResult::Done) {
        // The library tells no reason; its file in memory can fail only for want of memory or by a size
        // limit.
        if (errno == 0)
            errno = ENOMEM;
        return std::nullopt;
    }
    if (lseek(memory.get(), 0, SEEK_SET) != 0)
        return std::nullopt;
    return os::ReadToEnd(memory.get(), os::kMostBytes);
}

// All modules' files are written, or none is: a failure leaves every file in the folder as it was. A module's
// file that is no regular file, such as a pipe, is written into last, and keeps what it was given.
void writeFiles(IKJSProject& project, const ModuleFiles& files, const QDir& folder, const QString& document)
{
    os::FileReplacements replacements;
    bool added = true;
    for (const auto& [name, module] : files) {
        const QString target = folder.filePath(name);
        if (IsSameFile(target, document))
            throw CommandError(target, "is the project document to unpack, and would be lost");
        const std::optional<QByteArray> bytes = exportModule(project, *module);
        if (!bytes)
            throw CommandError(target, "cannot be written: " + qt_error_string(errno));
        if (added = replacements.Add(target, *bytes); !added)
            break;
    }
    if (!added || !replacements.Commit())
        throw CommandError(replacements.FailedPath(), "cannot be written: " + replacements.ErrorString());
}

void removeFolders(const QStringList& folders)
{
    for (const QString& folder : folders)
        rmdir(QFile::encodeName(folder).constData());
}

// Makes the folder and those above it, as mkdir -p does. Answers the folders made, the deepest first.
QStringList makeFolders(const QString& path)
{
    QStringList made;
    QString folder;
    for (const QString& part : QDir::cleanPath(path).split(u'/')) {
        folder += part;
        // An absolute path begins with an empty part.
        if (!folder.isEmpty() && mkdir(QFile::encodeName(folder).constData(), 0777) == 0) {
            made.prepend(folder);
        } else if (const int reason = errno;
                   !folder.isEmpty() && (reason != EEXIST || !QFileInfo(folder).isDir())) {
            removeFolders(made);
            throw CommandError(path, "cannot be made a folder: "
                                         + qt_error_string(reason == EEXIST ? ENOTDIR : reason));
        }
        folder += u'/';
    }
    return made;
}

} // namespace

ExitStatus Unpack(const Options& options)
{
    if (!IsProjectDocument(options.files.first()))
        throw CommandError(options.files.first(), "is no project document (.xml)");
    Host host;
    IKJSProject& project = OpenProjectFiles(host, options.files);
    const ModuleFiles files = planFiles(*project.GetModules(), options.files.first());

    const QStringList made = makeFolders(options.output);
    auto removeNewFolders = qScopeGuard([&] { removeFolders(made); });
    writeFiles(project, files, options.output, options.files.first());
    removeNewFolders.dismiss();
    return ExitStatus::Done;
}
