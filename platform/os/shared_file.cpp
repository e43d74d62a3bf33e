#include <os/shared_file.h>

#include <os/regular_file.h>
#include <os/transfer.h>

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {
namespace {

// Each opener announces what it does and what it forbids by locking a byte far beyond any content. Such locks
// belong to the descriptor, so they hold within one process too, and they end with it however it ends.
enum class Claim { Reads, Writes, ForbidsReading, ForbidsWriting };

// A descriptor that cannot read can take only exclusive locks, so a claim has a byte for each opener.
constexpr off_t kBytesPerClaim = 1 << 16;
constexpr off_t kFirstClaimByte = off_t(1) << 62;

struct flock rangeOf(Claim claim, short type, off_t offset, off_t length)
{
    return {.l_type = type,
            .l_whence = SEEK_SET,
            .l_start = kFirstClaimByte + static_cast<off_t>(claim) * kBytesPerClaim + offset,
            .l_len = length};
}

// A file system without locks takes no claim, and shares everything.
void announce(int descriptor, Claim claim, bool canRead)
{
    for (off_t offset = 0; offset < kBytesPerClaim; ++offset) {
        struct flock range = rangeOf(claim, canRead ? F_RDLCK : F_WRLCK, offset, 1);
        if (fcntl(descriptor, F_OFD_SETLK, &range) == 0 || (errno != EAGAIN && errno != EACCES))
            return;
    }
}

bool isClaimedByOthers(int descriptor, Claim claim)
{
    struct flock range = rangeOf(claim, F_WRLCK, 0, kBytesPerClaim);
    return fcntl(descriptor, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

// Announcing comes before looking, so that of two openers in a race at least one sees the other.
bool share(int descriptor, SharedFile::Access access, SharedFile::Access shared)
{
    const struct
    {
        bool applies;
        Claim own;
        Claim opposed;
    } rules[] = {
        {access.read, Claim::Reads, Claim::ForbidsReading},
        {access.write, Claim::Writes, Claim::ForbidsWriting},
        {!shared.read, Claim::ForbidsReading, Claim::Reads},
        {!shared.write, Claim::ForbidsWriting, Claim::Writes},
    };
    return std::ranges::all_of(rules, [&](const auto& rule) {
        if (!rule.applies)
            return true;
        announce(descriptor, rule.own, access.read);
        return !isClaimedByOthers(descriptor, rule.opposed);
    });
}

} // namespace

std::optional<SharedFile> SharedFile::Open(const QString& path, Access access, Access shared,
                                           Disposition disposition)
{
    const int flags = (!access.write ? O_RDONLY
                       : access.read ? O_RDWR
                                     : O_WRONLY)
                      | (disposition == Disposition::Existing ? 0 : O_CREAT)
                      | (disposition == Disposition::Append ? O_APPEND : 0);
    SharedFile file(OpenRegularFile(path, flags).release());
    if (file.m_descriptor < 0 || !share(file.m_descriptor, access, shared)
        || (disposition == Disposition::Truncate && ftruncate(file.m_descriptor, 0) != 0))
        return std::nullopt;

    // What reads as one thing must also measure so, and such content may change between two reads.
    if (access.read && MayTellAnUntrueSize(file.m_descriptor)) {
        std::optional<QByteArray> content = ReadToEnd(file.m_descriptor, kLongestUntoldSize);
        if (!content || lseek(file.m_descriptor, 0, SEEK_SET) != 0)
            return std::nullopt;
        // A file that was only empty may have grown meanwhile.
        struct stat status = {};
        if (IsMadeWhenRead(file.m_descriptor)
            || (!content->isEmpty() && fstat(file.m_descriptor, &status) == 0 && status.st_size == 0))
            file.m_untoldContent = std::move(content);
    }
    return file;
}

bool SharedFile::IsHeld(const QString& path, Use use)
{
    struct stat status = {};
    if (use == Use::Remove && lstat(QFile::encodeName(path).constData(), &status) == 0
        && S_ISLNK(status.st_mode))
        return false;
    // Looking needs a descriptor, but not the right to read.
    Descriptor file = OpenRegularFile(path, O_RDONLY);
    if (!file && errno == EACCES)
        file = OpenRegularFile(path, O_WRONLY);
    if (!file)
        return false;

    switch (use) {
    case Use::Read:
        return isClaimedByOthers(file.get(), Claim::ForbidsReading);
    case Use::Change:
        return isClaimedByOthers(file.get(), Claim::ForbidsWriting);
    case Use::Remove:
        return isClaimedByOthers(file.get(), Claim::Reads) || isClaimedByOthers(file.get(), Claim::Writes);
    }
    return false;
}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept
{
    std::swap(m_descriptor, other.m_descriptor);
    std::swap(m_untoldContent, other.m_untoldContent);
    return *this;
}

SharedFile::~SharedFile()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

std::optional<qint64> SharedFile::Size() const
{
    if (m_untoldContent)
        return m_untoldContent->size();
    struct stat status = {};
    return fstat(m_descriptor, &status) == 0 ? std::optional<qint64>(status.st_size) : std::nullopt;
}

std::optional<QByteArray> SharedFile::ReadAt(qint64 offset, int count) const
{
    if (m_untoldContent)
        return offset < m_untoldContent->size() ? m_untoldContent->mid(static_cast<int>(offset), count)
                                                : QByteArray();
    if (offset < 0)
        return std::nullopt;
    QByteArray bytes(count, Qt::Uninitialized);
    const qint64 read = ReadFully(m_descriptor, bytes.data(), count, offset);
    if (read < 0)
        return std::nullopt;
    bytes.truncate(static_cast<int>(read));
    return bytes;
}

bool SharedFile::WriteAt(qint64 offset, const QByteArray& bytes)
{
    return offset >= 0 && WriteFully(m_descriptor, bytes.constData(), bytes.size(), offset);
}

bool SharedFile::Write(const QByteArray& bytes)
{
    return WriteFully(m_descriptor, bytes);
}

} // namespace os
