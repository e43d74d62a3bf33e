#pragma once

#include <com/export.h>
#include <os/descriptor.h>

#include <QString>

namespace os {

// New content for a path. A regular file, or a path where nothing is yet, is replaced as a whole: the content
// goes to a new file beside it, which takes its place only when all of it is there, so a failure leaves what
// was there. Anything else that can be written, such as a device, a pipe or /dev/stdout, is written into, and
// is never replaced. Symbolic links are followed: the file that a link names changes, and the link stays.
class ZODAR_API FileReplacement
{
public:
    explicit FileReplacement(const QString& path);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // Removes the new file unless it took the old one's place.
    ~FileReplacement();

    // False unless all of the bytes were written.
    bool Write(const QByteArray& bytes);
    // Puts the new file in place. False when that failed, or when an earlier step had.
    bool Commit();
    // Why the last step failed.
    QString ErrorString() const;

private:
    void writeInto();
    void writeBeside();
    bool fail();

    QByteArray m_target; // the path, with its links followed
    QByteArray m_copy;   // the new file beside it; empty when the target is written into
    Descriptor m_file;
    int m_error = 0;
};

// Replaces the file's content as FileReplacement does. `error` may receive why not.
[[nodiscard]] ZODAR_API bool ReplaceFile(const QString& path, const QByteArray& bytes,
                                         QString* error = nullptr);

} // namespace os
