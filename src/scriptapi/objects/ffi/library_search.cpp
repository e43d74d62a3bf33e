#include "scriptapi/objects/ffi/library_search.h"

#include <os/library_folders.h>

#include <QDir>

QString FindLibraryFile(const QString& name)
{
    if (name.contains(QChar::Null))
        return {};
    QString fileName = name.endsWith(".so") || name.contains(".so.") ? name : name + ".so";
    if (fileName.startsWith(u'/') && QFileInfo::exists(fileName))
        return fileName;

    const QStringList folders = os::SystemLibraryFolders() + qEnvironmentVariable("PATH").split(u':');
    for (const QString& folder : folders) {
        if (QString candidate = folder + u'/' + fileName;
            folder.startsWith(u'/') && QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

bool IsPathInsideDirectory(const QString& file, const QString& directory)
{
    const QString realFile = QFileInfo(file).canonicalFilePath();
    const QString realDirectory = QDir(directory).canonicalPath();
    if (realFile.isEmpty() || realDirectory.isEmpty())
        return false;
    return (realFile + u'/').startsWith(realDirectory.endsWith(u'/') ? realDirectory : realDirectory + u'/');
}
