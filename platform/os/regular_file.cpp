/*
 * Opens, classifies and measures files by path without waiting on a pipe or device.
 * OpenRegularFile checks the path before opening and the descriptor afterwards, since another file
 * may take the name in between. RegularFileSize builds on it, and reads the content where the size
 * in the file's status says too little.
 */
#include <os/regular_file.h>

#include <os/transfer.h>

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace os {
namespace {

bool isUsable(const QString& path)
{
    // A null character would end the path early in the system calls, which would then act on
    // another file.
    return !path.isEmpty() && !path.contains(QChar::Null);
}

// errno says why not.
bool isRegular(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return true;
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return false;
}

} // namespace

Descriptor OpenRegularFile(const QString& path, int flags)
{
    if (!isUsable(path)) {
        errno = ENOENT;
        return Descriptor();
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    // A failed stat does not end the attempt: with O_CREAT in the flags, open may still make the
    // file, and otherwise it sets errno itself.
    if (stat(name.constData(), &status) == 0 && !isRegular(status))
        return Descriptor();

    // What takes the name meanwhile does not keep this waiting either; for a regular file the flag means
    // nothing.
    Descriptor file(open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, DEFFILEMODE));
    if (file && (fstat(file.get(), &status) != 0 || !isRegular(status)))
        return Descriptor();
    return file;
}

bool IsRegularFile(const QString& path)
{
    struct stat status = {};
    return isUsable(path) && stat(QFile::encodeName(path).constData(), &status) == 0
           && S_ISREG(status.st_mode);
}

bool IsOtherKindOfFile(const QString& path)
{
    struct stat status = {};
    // Not the opposite of IsRegularFile: both are false for a folder or a missing path.
    return isUsable(path) && stat(QFile::encodeName(path).constData(), &status) == 0
           && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

bool IsMadeWhenRead(int descriptor)
{
    static constexpr decltype(statfs::f_type) kMadeWhenRead[] = {
        PROC_SUPER_MAGIC, SYSFS_MAGIC,        DEBUGFS_MAGIC,       TRACEFS_MAGIC,
        SECURITYFS_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, EFIVARFS_MAGIC,
    };
    struct statfs system = {};
    return fstatfs(descriptor, &system) == 0
           && std::ranges::find(kMadeWhenRead, system.f_type) != std::end(kMadeWhenRead);
}

bool MayTellAnUntrueSize(int descriptor)
{
    struct stat status = {};
    return fstat(descriptor, &status) == 0 && (status.st_size == 0 || IsMadeWhenRead(descriptor));
}

std::optional<qint64> RegularFileSize(const QString& path)
{
    struct stat status = {};
    if (!isUsable(path) || stat(QFile::encodeName(path).constData(), &status) != 0
        || !S_ISREG(status.st_mode))
        return std::nullopt;
    const Descriptor file = OpenRegularFile(path, O_RDONLY);
    // A file that tells a size but cannot be opened keeps that size, since its file system cannot
    // be asked.
    if (status.st_size > 0 && !(file && IsMadeWhenRead(file.get())))
        return status.st_size;
    const std::optional<QByteArray> content = file ? ReadToEnd(file.get(), kLongestUntoldSize) : std::nullopt;
    // Zero also stands for a file whose content could not be read.
    return content ? content->size() : 0;
}

} // namespace os
