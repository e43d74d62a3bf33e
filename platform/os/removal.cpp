/*
 * Judges by the folder's permissions and the owners, since an entry's own mode has no say in its
 * removal.
 */
#include <os/removal.h>

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

bool MayRemove(const QString& path)
{
    const QByteArray entry = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    struct stat entryState = {};
    struct stat folderState = {};
    // A link is judged itself, not its target, because removal takes away the link; the folder's
    // links are followed.
    if (lstat(entry.constData(), &entryState) != 0 || stat(folder.constData(), &folderState) != 0)
        return false;
    if (faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    const uid_t user = geteuid();
    return !(folderState.st_mode & S_ISVTX) || user == 0 || entryState.st_uid == user
           || folderState.st_uid == user;
}

} // namespace os
