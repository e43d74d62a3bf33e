#pragma once

#include <com/export.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

namespace os {

// An open file that says what others may do with it meanwhile. That holds among the SharedFiles of all
// processes; other programs are not kept out.
class ZODAR_API SharedFile
{
public:
    struct Access
    {
        bool read = false;
        bool write = false;
    };

    enum class Disposition {
        Existing,
        Create,   // when it is missing
        Truncate, // or create
        Append,   // or create; every write goes to the end
    };

    // What a function does to a file that it names, without opening it as a SharedFile.
    enum class Use {
        Read,
        Change,
        Remove, // or replace with another file
    };

    // Whether the SharedFiles open on the file, in this process or another, keep it from `use`, as they keep
    // others from opening it: reading where one forbids reading, changing where one forbids writing, and
    // removing wherever one is open, since that would take the file from under it. Nothing holds a path that
    // names no regular file, nor a link that is to be removed.
    static bool IsHeld(const QString& path, Use use);

    // Nothing when the file cannot be opened, is no regular file (os::OpenRegularFile), or is open elsewhere
    // in a way that either side does not share. It is not truncated then. A file that tells a size of 0 but
    // has content, such as those below /proc, is read once when it is opened for reading: that is its content
    // and its size from then on.
    static std::optional<SharedFile> Open(const QString& path, Access access, Access shared,
                                          Disposition disposition);

    SharedFile(SharedFile&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1)),
          m_untoldContent(std::move(other.m_untoldContent))
    {}
    SharedFile& operator=(SharedFile&& other) noexcept;
    ~SharedFile();

    std::optional<qint64> Size() const;
    // Fewer bytes at the end of the file; nothing on an error.
    std::optional<QByteArray> ReadAt(qint64 offset, int count) const;
    // These two answer whether every byte was written. Write() goes on where the last Write() ended.
    bool WriteAt(qint64 offset, const QByteArray& bytes);
    bool Write(const QByteArray& bytes);

private:
    explicit SharedFile(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor;
    std::optional<QByteArray> m_untoldContent;
};

} // namespace os
