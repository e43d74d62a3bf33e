// Files and folders by name. Relative paths start from the current folder, which the whole host shares.

#include "scriptapi/vba/file_statements.h"

#include "scriptapi/core/argument_check.h"
#include "scriptapi/core/error_text.h"

#include <com/date.h>
#include <os/file_attributes.h>
#include <os/regular_file.h>
#include <os/removal.h>
#include <os/shared_file.h>
#include <zodar/api_service.h>

#include <QDateTime>
#include <QDir>

namespace VbaFile {
namespace {

constexpr HRESULT kFileNotFound = MakeResult(0x80070002);

using FileUse = os::SharedFile::Use;

// A folder on another drive, which ChDir has noted for ChDrive.
QString PendingDirectory;
// What Dir has yet to answer; nothing while no search is open.
std::optional<QStringList> DirSearch;

// Empty for a text with a zero in it, which the system would take for the part before the zero.
QString pathOf(KJSVariant& argument)
{
    const QString path = argument.ToQString();
    return path.contains(QChar::Null) ? QString() : path;
}

bool hasDriveLetter(const QString& path)
{
    return path.size() > 1 && path[0].isLetter() && path[1] == u':';
}

// "*.*" is how macros ask for every name, with a dot or without.
QString searchPattern(const QString& path)
{
    if (path.isEmpty() || path.endsWith(u'/'))
        return path + u'*';
    return QFileInfo(path).fileName() == u"*.*" ? path.chopped(2) : path;
}

} // namespace

bool ChDir(JSApiArguments& arguments, KJSVariant&)
{
    const QString path = pathOf(arguments[0]);
    if (hasDriveLetter(path) && !PendingDirectory.startsWith(path[0])) {
        PendingDirectory = path;
        return true;
    }
    return !path.isEmpty() && QDir::setCurrent(path);
}

bool ChDrive(JSApiArguments& arguments, KJSVariant&)
{
    const QString drive = arguments[0].ToQString();
    if (drive.isEmpty())
        return false;
    // As in ChDrive(CurDir()): every absolute path is on the current drive.
    if (drive[0] == u'/')
        return true;
    return QDir::setCurrent(PendingDirectory.startsWith(drive[0]) ? PendingDirectory : drive.left(1) + u':');
}

// No drive has a current folder of its own.
bool CurDir(JSApiArguments&, KJSVariant& result)
{
    result.SetString(QDir::currentPath());
    return true;
}

HRESULT Dir(JSApiArguments& arguments, KJSVariant& result)
{
    // Every file, and no folder.
    constexpr std::uint32_t kUsualAttributes = 0x47;

    result = u"";
    if (IsGiven(arguments, 0)) {
        DirSearch.reset();
        const QString path = arguments[0].ToQString();
        if (!path.isEmpty() && path.count(u' ') == path.size())
            return kFileNotFound;
        DirSearch = os::FindFiles(searchPattern(path),
                                  IsGiven(arguments, 1) ? arguments[1].ToI4() : kUsualAttributes);
    }
    if (!DirSearch)
        return E_INVALIDARG;
    if (DirSearch->isEmpty())
        DirSearch.reset();
    else
        result.SetString(DirSearch->takeFirst());
    return S_OK;
}

HRESULT FailureFor(const QString& path)
{
    return os::IsOtherKindOfFile(path) ? ScriptError::NotARegularFile : E_FAIL;
}

HRESULT FileCopy(JSApiArguments& arguments, KJSVariant&)
{
    const QString source = pathOf(arguments[0]);
    const QString destination = pathOf(arguments[1]);
    // Qt would wait for a pipe's other end, and copy a device without end.
    if (!os::IsRegularFile(source))
        return FailureFor(source);
    // As for Open, a lock binds both files.
    if (os::SharedFile::IsHeld(source, FileUse::Read) || os::SharedFile::IsHeld(destination, FileUse::Remove))
        return E_FAIL;
    return !destination.isEmpty() && QFile::copy(source, destination) ? S_OK : E_FAIL;
}

// Day 0 for a file that does not exist.
bool FileDateTime(JSApiArguments& arguments, KJSVariant& result)
{
    constexpr qint64 kMillisecondsPerSecond = 1000;

    const QDateTime changed = QFileInfo(pathOf(arguments[0])).lastModified();
    const std::optional<DATE> date = changed.isValid()
                                         ? DateFromMoment(changed.toSecsSinceEpoch() * kMillisecondsPerSecond)
                                         : std::nullopt;
    result.SetDouble(date.value_or(0), VT_DATE);
    return true;
}

// A folder measures 0. Other files that are not regular, such as devices, have no length to tell.
HRESULT FileLen(JSApiArguments& arguments, KJSVariant& result)
{
    const QString path = pathOf(arguments[0]);
    const std::optional<qint64> size = QFileInfo(path).isDir() ? 0 : os::RegularFileSize(path);
    if (!size)
        return FailureFor(path);
    result.SetInt(*size, std::in_range<std::int32_t>(*size) ? VT_I4 : VT_I8);
    return S_OK;
}

bool GetAttr(JSApiArguments& arguments, KJSVariant& result)
{
    constexpr std::uint32_t kNoSuchFile = 0xFFFFFFFF;

    const std::uint32_t attributes = os::GetFileAttributes(arguments[0].ToQString()).value_or(kNoSuchFile);
    result.SetUInt(attributes, attributes == 0 ? VT_I4 : VT_UI4);
    return true;
}

bool SetAttr(JSApiArguments& arguments, KJSVariant&)
{
    return arguments.count == 2 && os::SetFileAttributes(arguments[0].ToQString(), arguments[1].ToI4());
}

// Spares hidden files and folders, and files that a macro holds open, and goes on after a failure.
// All or none: every match is checked before the first is removed.
HRESULT Kill(JSApiArguments& arguments, KJSVariant&, KJSVariant& error)
{
    const QString pattern = pathOf(arguments[0]);
    // The folder as the pattern gives it, so that the error repeats what the macro wrote.
    const QString folder = pattern.left(pattern.lastIndexOf(u'/') + 1);
    const QStringList names = pattern.isEmpty() ? QStringList() : os::FindFiles(pattern, 0);
    if (names.isEmpty())
        return E_FAIL;

    const auto refuse = [&](const char* english, const char* key, const QString& name) {
        error.SetString(Translate(english, key).arg(folder + name));
        return E_FAIL;
    };
    for (const QString& name : names) {
        if (os::SharedFile::IsHeld(folder + name, FileUse::Remove))
            return refuse("Kill removes nothing, since %1 is open", "TxZYB_FILE_KILLOPEN", name);
        if (!os::MayRemove(folder + name))
            return refuse("Kill removes nothing, since %1 cannot be removed", "TxZYB_FILE_KILLREFUSED", name);
    }
    // Only a change made meanwhile by somebody else can stop it now.
    for (const QString& name : names) {
        if (!QFile::remove(folder + name))
            return refuse("Kill stopped, since %1 cannot be removed", "TxZYB_FILE_KILLFAILED", name);
    }
    return S_OK;
}

bool MkDir(JSApiArguments& arguments, KJSVariant&)
{
    const QString path = pathOf(arguments[0]);
    return !path.isEmpty() && QDir().mkdir(path);
}

bool RmDir(JSApiArguments& arguments, KJSVariant&)
{
    const QString path = pathOf(arguments[0]);
    return !path.isEmpty() && QDir().rmdir(path);
}

} // namespace VbaFile
