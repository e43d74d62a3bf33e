#include <os/replace_file.h>

#include <os/transfer.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <csignal>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace os {
namespace {

// As many links as the system itself follows in one path.
constexpr int kMostLinks = 40;
constexpr int kMostNameAttempts = 100;
// Of a file's mode, what a new file beside it takes over.
constexpr mode_t kPermissionBits = 07777;
// Not one of errno's: a pipe that nobody reads.
constexpr int kNoReader = -1;

QByteArray folderOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

// A link below /proc, such as /dev/stdout leads to, stands for a file that is open, which may have no name.
bool isDescriptorLink(const QByteArray& path)
{
    const QByteArray folder = folderOf(path);
    struct statfs system = {};
    return statfs(folder.isEmpty() ? "." : folder.constData(), &system) == 0
           && system.f_type == PROC_SUPER_MAGIC;
}

// The number of this process's descriptor that a link below /proc stands for, or -1 for another process's.
int ownDescriptor(const QByteArray& link)
{
    const QByteArray folder = folderOf(link);
    const QString real = QFileInfo(QFile::decodeName(folder)).canonicalFilePath();
    const QRegularExpression own(QStringLiteral(R"(^/proc/%1(/task/\d+)?/fd$)").arg(getpid()));
    bool isNumber = false;
    const int number = link.mid(folder.size()).toInt(&isNumber);
    return isNumber && number >= 0 && own.match(real).hasMatch() ? number : -1;
}

// Gives a new file the old one's owner, where this process may give a file away, and its permissions
// exactly, whatever the umask took from them. False, with errno, when the permissions could not be set.
bool takeOwnerAndPermissions(int file, const struct stat& old)
{
    // Only a privileged process may give a file away; for others the owner is theirs already. The owner
    // changes first, since that takes away a set-user or set-group bit.
    [[maybe_unused]] const int owned = fchown(file, old.st_uid, old.st_gid);
    return fchmod(file, old.st_mode & kPermissionBits) == 0;
}

struct Destination
{
    QByteArray path; // empty, with errno, for a loop of links or one that cannot be read
    bool isOpenFile = false;
    int descriptor = -1; // of this process, that the path stands for
};

// Where the path's symbolic links lead, which need not exist yet.
Destination followLinks(QByteArray path)
{
    for (int links = 0; links < kMostLinks; ++links) {
        struct stat status = {};
        if (lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return {path};
        if (isDescriptorLink(path))
            return {path, true, ownDescriptor(path)};
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = readlink(path.constData(), target.data(), target.size());
        if (length < 0)
            return {path};
        if (length >= target.size()) {
            errno = ENAMETOOLONG;
            return {};
        }
        target.truncate(static_cast<int>(length));
        path = target.startsWith('/') ? target : folderOf(path) + target;
    }
    errno = ELOOP;
    return {};
}

// A reader that has gone makes a write fail, instead of ending the process with SIGPIPE.
class BrokenPipeAsError
{
public:
    BrokenPipeAsError()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        m_wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }

    BrokenPipeAsError(const BrokenPipeAsError&) = delete;
    BrokenPipeAsError& operator=(const BrokenPipeAsError&) = delete;

    ~BrokenPipeAsError()
    {
        const timespec noWait = {};
        const int savedErrno = errno;
        while (!m_wasPending && sigtimedwait(&m_pipe, nullptr, &noWait) == SIGPIPE) {
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
        errno = savedErrno;
    }

private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_wasPending;
};

} // namespace

FileReplacement::FileReplacement(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar::Null)) {
        m_error = {ENOENT};
        return;
    }
    const Destination destination = followLinks(QFile::encodeName(path));
    m_target = destination.path;
    if (m_target.isEmpty()) {
        fail(nullptr);
        return;
    }
    if (destination.descriptor >= 0) {
        writeThrough(destination.descriptor);
        return;
    }
    if (destination.isOpenFile) {
        writeInto();
        return;
    }

    struct stat status = {};
    if (lstat(m_target.constData(), &status) != 0) {
        if (errno == ENOENT)
            writeBeside();
        else
            fail("lstat");
    } else if (S_ISDIR(status.st_mode)) {
        m_error = {EISDIR};
    } else if (!S_ISREG(status.st_mode)) {
        writeInto();
    } else if (faccessat(AT_FDCWD, m_target.constData(), W_OK, AT_EACCESS) != 0) {
        // A file that may not be written is not replaced either.
        fail("faccessat");
    } else {
        writeBeside();
    }
}

FileReplacement::~FileReplacement()
{
    if (!m_copy.isEmpty())
        unlink(m_copy.constData());
}

// Appends, so that what stands in an open file stays.
void FileReplacement::writeInto()
{
    // Without a reader a pipe refuses at once, instead of waiting for one.
    m_file = Descriptor(open(m_target.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!m_file) {
        fail("open");
        struct stat status = {};
        if (m_error.number == ENXIO && stat(m_target.constData(), &status) == 0 && S_ISFIFO(status.st_mode))
            m_error = {kNoReader};
        return;
    }
    const int flags = fcntl(m_file.get(), F_GETFL);
    if (flags < 0 || fcntl(m_file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        fail("fcntl");
}

// Opening the link again would open another file, or none: a descriptor that the caller closed may since
// stand for something else that is open for reading only, and a socket cannot be opened at all. A regular
// file that is not appended to ends where the new content ends, so that nothing of the old is left after it.
void FileReplacement::writeThrough(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0) {
        fail("fcntl");
        return;
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        m_error = {EBADF};
        return;
    }
    m_file = Descriptor(fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    struct stat status = {};
    if (!m_file)
        fail("fcntl");
    else if (fstat(m_file.get(), &status) != 0)
        fail("fstat");
    else
        m_endsWithContent = S_ISREG(status.st_mode) && (flags & O_APPEND) == 0;
}

// The new file has the old one's permissions and owner, or those of any new file.
void FileReplacement::writeBeside()
{
    const QByteArray name = m_target.mid(folderOf(m_target).size());
    for (int attempt = 0; attempt < kMostNameAttempts && !m_file; ++attempt) {
        m_copy = folderOf(m_target) + '.' + name + '.'
                 + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        m_file = Descriptor(open(m_copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, DEFFILEMODE));
        if (!m_file && errno != EEXIST)
            break;
    }
    if (!m_file) {
        m_copy.clear();
        fail("open");
        return;
    }

    struct stat old = {};
    if (stat(m_target.constData(), &old) != 0)
        return;
    m_old = old;
    if (!takeOwnerAndPermissions(m_file.get(), old))
        fail("fchmod");
}

bool FileReplacement::fail(const char* call)
{
    m_error = SystemError::Last(call);
    m_file = Descriptor();
    return false;
}

bool FileReplacement::Write(const QByteArray& bytes)
{
    if (!m_file)
        return false;
    const BrokenPipeAsError guard;
    return WriteFully(m_file.get(), bytes) || fail("write");
}

bool FileReplacement::Commit()
{
    if (!m_file)
        return false;
    if (m_copy.isEmpty()) {
        const off_t end = m_endsWithContent ? lseek(m_file.get(), 0, SEEK_CUR) : 0;
        if (end < 0)
            return fail("lseek");
        if (m_endsWithContent && ftruncate(m_file.get(), end) != 0)
            return fail("ftruncate");
        return close(m_file.release()) == 0 || fail("close");
    }
    // Once more after the content: a write by a process without the right takes a set-group bit away.
    if (m_old && !takeOwnerAndPermissions(m_file.get(), *m_old))
        return fail("fchmod");
    // The content is on the disk before it has the name, so that no crash leaves a short file under it.
    if (fsync(m_file.get()) != 0)
        return fail("fsync");
    if (close(m_file.release()) != 0)
        return fail("close");
    if (rename(m_copy.constData(), m_target.constData()) != 0)
        return fail("rename");
    m_copy.clear();
    return true;
}

QString FileReplacement::ErrorString() const
{
    return m_error.number == kNoReader ? QStringLiteral("nothing reads from it") : m_error.Text();
}

struct FileReplacements::Entry
{
    QString path;
    FileReplacement replacement;
    QByteArray bytes; // for what is written into, until then
    QString identity; // of the file that changes
    bool writesInto = false;
    bool committed = false;
    QByteArray backup; // the old file under a second name, while it may be needed again

    Entry(const QString& name, const QByteArray& content) : path(name), replacement(name), bytes(content) {}
};

namespace {

// One file's, also before it exists: the folder that it will be in, by its real path, and its name there.
QString identityOf(const QByteArray& destination)
{
    struct stat status = {};
    if (stat(destination.constData(), &status) == 0)
        return QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino);
    const QByteArray folder = folderOf(destination);
    const QString real = QFileInfo(QFile::decodeName(folder.isEmpty() ? "." : folder)).canonicalFilePath();
    return real.isEmpty() ? QString() : real + u'/' + QFile::decodeName(destination.mid(folder.size()));
}

// Copies from one descriptor's position to the other until the end of the first. `error` says why not.
bool copyToEnd(int from, int to, SystemError& error)
{
    constexpr qint64 kChunk = 1 << 16;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = ReadFully(from, chunk.data(), kChunk);
        if (read < 0) {
            error = SystemError::Last("read");
            return false;
        }
        if (!WriteFully(to, chunk.constData(), read)) {
            error = SystemError::Last("write");
            return false;
        }
        if (read < kChunk)
            return true;
    }
}

// A second name for the file, or where the system has no such thing, a copy on the disk. Empty, with `error`
// set, when neither can be made; nothing is left behind then.
QByteArray keepOld(const QByteArray& file, SystemError& error)
{
    const QByteArray folder = folderOf(file);
    QByteArray backup = folder + '.' + file.mid(folder.size()) + ".old."
                        + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    if (link(file.constData(), backup.constData()) == 0)
        return backup;
    const Descriptor old(open(file.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status = {};
    if (!old || fstat(old.get(), &status) != 0) {
        error = SystemError::Last(old ? "fstat" : "open");
        return {};
    }
    Descriptor copy(
        open(backup.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & kPermissionBits));
    if (!copy) {
        error = SystemError::Last("open");
        return {};
    }
    // The copy may take the old file's place again, and must then be all that it was. Its permissions come
    // after its content, since a write by a process without the right takes a set-group bit away.
    if (copyToEnd(old.get(), copy.get(), error)) {
        if (!takeOwnerAndPermissions(copy.get(), status))
            error = SystemError::Last("fchmod");
        else if (fsync(copy.get()) != 0)
            error = SystemError::Last("fsync");
        else if (close(copy.release()) != 0)
            error = SystemError::Last("close");
        else
            return backup;
    }
    unlink(backup.constData());
    return {};
}

} // namespace

FileReplacements::FileReplacements() = default;

FileReplacements::~FileReplacements()
{
    for (const std::unique_ptr<Entry>& entry : m_entries) {
        if (!entry->backup.isEmpty())
            unlink(entry->backup.constData());
    }
}

bool FileReplacements::fail(const Entry& entry, const QString& error)
{
    m_failedPath = entry.path;
    m_error = error;
    return false;
}

bool FileReplacements::Add(const QString& path, const QByteArray& bytes)
{
    Entry& entry = *m_entries.emplace_back(std::make_unique<Entry>(path, bytes));
    if (!entry.replacement.m_file)
        return fail(entry, entry.replacement.ErrorString());
    entry.writesInto = entry.replacement.m_copy.isEmpty();
    entry.identity = identityOf(entry.replacement.m_target);
    for (std::size_t index = 0; index + 1 < m_entries.size(); ++index) {
        if (!entry.identity.isEmpty() && m_entries[index]->identity == entry.identity)
            return fail(entry, QStringLiteral("it leads to the same file as %1").arg(m_entries[index]->path));
    }
    if (entry.writesInto)
        return true;
    entry.bytes.clear();
    return entry.replacement.Write(bytes) || fail(entry, entry.replacement.ErrorString());
}

bool FileReplacements::Commit()
{
    for (const std::unique_ptr<Entry>& entry : m_entries) {
        if (entry->writesInto)
            continue;
        const QByteArray& target = entry->replacement.m_target;
        struct stat status = {};
        SystemError error;
        if (lstat(target.constData(), &status) == 0 && (entry->backup = keepOld(target, error)).isEmpty()) {
            restore();
            return fail(*entry, error.Text());
        }
        if (!entry->replacement.Commit()) {
            restore();
            return fail(*entry, entry->replacement.ErrorString());
        }
        entry->committed = true;
    }
    for (const std::unique_ptr<Entry>& entry : m_entries) {
        if (entry->writesInto && (!entry->replacement.Write(entry->bytes) || !entry->replacement.Commit())) {
            restore();
            return fail(*entry, entry->replacement.ErrorString());
        }
    }
    return true;
}

// Each file that took its place gets back what it held, or goes if it was new. An old file that cannot be
// put back keeps its second name, so that it is not lost.
void FileReplacements::restore()
{
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        Entry& current = **entry;
        if (!current.committed)
            continue;
        const QByteArray& target = current.replacement.m_target;
        if (current.backup.isEmpty())
            unlink(target.constData());
        else
            rename(current.backup.constData(), target.constData());
        current.backup.clear();
        current.committed = false;
    }
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    FileReplacement file(path);
    if (file.Write(bytes) && file.Commit())
        return true;
    if (error)
        *error = file.ErrorString();
    return false;
}

} // namespace os
