#include <os/replace_file.h>

#include <QFile>
#include <QRandomGenerator>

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

struct Destination
{
    QByteArray path; // empty, with errno, for a loop of links
    bool isOpenFile = false;
};

// Where the path's symbolic links lead, which need not exist yet.
Destination followLinks(QByteArray path)
{
    for (int links = 0; links < kMostLinks; ++links) {
        struct stat status = {};
        if (lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return {path};
        if (isDescriptorLink(path))
            return {path, true};
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = readlink(path.constData(), target.data(), target.size());
        if (length < 0)
            return {path};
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
        m_error = ENOENT;
        return;
    }
    const Destination destination = followLinks(QFile::encodeName(path));
    m_target = destination.path;
    if (m_target.isEmpty()) {
        fail();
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
            fail();
    } else if (S_ISDIR(status.st_mode)) {
        m_error = EISDIR;
    } else if (!S_ISREG(status.st_mode)) {
        writeInto();
    } else if (faccessat(AT_FDCWD, m_target.constData(), W_OK, AT_EACCESS) != 0) {
        // A file that may not be written is not replaced either.
        fail();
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
    const int flags = m_file ? fcntl(m_file.get(), F_GETFL) : -1;
    if (flags >= 0 && fcntl(m_file.get(), F_SETFL, flags & ~O_NONBLOCK) == 0)
        return;
    fail();
    struct stat status = {};
    if (m_error == ENXIO && stat(m_target.constData(), &status) == 0 && S_ISFIFO(status.st_mode))
        m_error = kNoReader;
}

// The new file has the old one's permissions and owner, or those of any new file.
void FileReplacement::writeBeside()
{
    constexpr mode_t kPermissionBits = 07777;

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
        fail();
        return;
    }

    struct stat old = {};
    if (stat(m_target.constData(), &old) == 0) {
        // Only a privileged process may give a file away; for others the owner is theirs already.
        [[maybe_unused]] const int owned = fchown(m_file.get(), old.st_uid, old.st_gid);
        if (fchmod(m_file.get(), old.st_mode & kPermissionBits) != 0)
            fail();
    }
}

bool FileReplacement::fail()
{
    m_error = errno;
    m_file = Descriptor();
    return false;
}

bool FileReplacement::Write(const QByteArray& bytes)
{
    if (!m_file)
        return false;
    const BrokenPipeAsError guard;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            TEMP_FAILURE_RETRY(write(m_file.get(), bytes.constData() + done, bytes.size() - done));
        if (written < 0)
            return fail();
        done += written;
    }
    return true;
}

bool FileReplacement::Commit()
{
    if (!m_file)
        return false;
    const int file = m_file.release();
    if (m_copy.isEmpty())
        return close(file) == 0 || fail();
    // The content is on the disk before it has the name, so that no crash leaves a short file under it.
    const bool synced = fsync(file) == 0;
    if (close(file) != 0 || !synced || rename(m_copy.constData(), m_target.constData()) != 0)
        return fail();
    m_copy.clear();
    return true;
}

QString FileReplacement::ErrorString() const
{
    return m_error == kNoReader ? QStringLiteral("nothing reads from it") : qt_error_string(m_error);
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
