/*
 * Builds candidate paths for a library name and returns what LoadableLibrary makes of the first
 * one that it accepts.
 */
#include <os/library_search.h>

#include <os/library_folders.h>
#include <os/loadable_library.h>

#include <QDir>

namespace os {

QString FindLibraryFile(const QString& name)
{
    if (name.contains(QChar::Null))
        return {};
    QString fileName = name.endsWith(".so") || name.contains(".so.") ? name : name + ".so";
    // An absolute file that exists settles the answer here, even when that is empty.
    if (fileName.startsWith(u'/') && QFileInfo::exists(fileName))
        return LoadableLibrary(fileName);

    // As the loader does, a file that it cannot take is passed over.
    const QStringList folders = os::SystemLibraryFolders() + qEnvironmentVariable("PATH").split(u':');
    for (const QString& folder : folders) {
        // Also drops the empty entry that an unset PATH splits into.
        if (!folder.startsWith(u'/'))
            continue;
        if (QString library = LoadableLibrary(folder + u'/' + fileName); !library.isEmpty())
            return library;
    }
    return {};
}

bool IsPathInsideDirectory(const QString& file, const QString& directory)
{
    const QString realFile = QFileInfo(file).canonicalFilePath();
    const QString realDirectory = QDir(directory).canonicalPath();
    if (realFile.isEmpty() || realDirectory.isEmpty())
        return false;
    // The closing slash keeps "/opt/app2/x" out of "/opt/app", and lets a directory count as
    // inside itself.
    return (realFile + u'/').startsWith(realDirectory.endsWith(u'/') ? realDirectory : realDirectory + u'/');
}

} // namespace os
