#include <os/shared_name.h>

#include <QDir>
#include <QSharedMemory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace os {
namespace {

constexpr int kOpenFlags = O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW;
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// Empty when somebody else could reach into it.
QByteArray privateFolder()
{
    const QString name = QStringLiteral("/zodar-%1").arg(geteuid());
    for (const QString& parent : {qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath()}) {
        if (!QDir::isAbsolutePath(parent))
            continue;
        QByteArray folder = QFile::encodeName(parent + name);
        mkdir(folder, S_IRWXU);
        struct stat status;
        if (lstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid()
            && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0)
            return folder;
    }
    return {};
}

bool stillNamed(const Descriptor& file, const QByteArray& path)
{
    struct stat opened;
    struct stat named;
    return fstat(file.get(), &opened) == 0 && lstat(path, &named) == 0 && opened.st_ino == named.st_ino;
}

void removeIfAbandoned(const QByteArray& path)
{
    const Descriptor file(open(path, kOpenFlags));
    if (!file || flock(file.get(), LOCK_EX | LOCK_NB) != 0 || !stillNamed(file, path))
        return;

    // A segment goes with the last process that detaches from it.
    if (const QString key = QFile::decodeName(path); QFileInfo(key).isFile()) {
        QSharedMemory segment;
        segment.setNativeKey(key);
        segment.attach();
    }
    if (stillNamed(file, path))
        unlink(path);
}

} // namespace

SharedName::SharedName(const QString& name, Kind kind)
{
    // The file can be removed as abandoned at any moment before it is locked.
    constexpr int kAttempts = 16;

    const QByteArray folder = privateFolder();
    if (folder.isEmpty() || name.contains(u'/'))
        return;
    m_path = folder + '/' + QFile::encodeName(name);

    for (int attempt = 0; attempt < kAttempts && !m_file; ++attempt) {
        if (kind == Kind::Pipe)
            mkfifo(m_path, kOwnerOnly);
        Descriptor file(open(m_path, kOpenFlags | (kind == Kind::NewSegment ? O_CREAT : 0), kOwnerOnly));
        if (file && flock(file.get(), LOCK_SH) == 0 && stillNamed(file, m_path))
            m_file = std::move(file);
    }
}

SharedName::~SharedName()
{
    if (std::exchange(m_file, Descriptor()))
        removeIfAbandoned(m_path);
}

void SharedName::RemoveAbandoned()
{
    const QByteArray folder = privateFolder();
    if (folder.isEmpty())
        return;
    for (const QString& name : QDir(QFile::decodeName(folder)).entryList(QDir::Files | QDir::System))
        removeIfAbandoned(folder + '/' + QFile::encodeName(name));
}

} // namespace os
