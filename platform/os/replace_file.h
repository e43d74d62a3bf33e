#pragma once

#include <com/export.h>
#include <os/descriptor.h>
#include <os/system_error.h>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace os {

// New content for a path. A regular file, or a path where nothing is yet, is replaced as a whole: the content
// goes to a new file beside it, which takes its place only when all of it is there, so a failure leaves what
// was there. Anything else that can be written, such as a device, a pipe or /dev/stdout, is written into, and
// is never replaced; one of this process's descriptors, as /dev/stdout, /dev/fd/N and /proc/self/fd/N name
// them, is written through, if it is open for writing, and a regular file that it holds and does not append
// to then ends where the new content ends. Symbolic links are followed: the file that a link names changes,
// and the link stays.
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
    // Why the last step failed, and the system call that failed.
    QString ErrorString() const;

private:
    friend class FileReplacements;

    void writeInto();
    void writeThrough(int descriptor);
    void writeBeside();
    bool fail(const char* call);

    QByteArray m_target; // the path, with its links followed
    QByteArray m_copy;   // the new file beside it; empty when the target is written into
    Descriptor m_file;
    bool m_endsWithContent = false;   // the target is cut off where the new content ends
    std::optional<struct stat> m_old; // the owner and permissions that the new file takes over
    SystemError m_error;
};

// New content for several paths, which all take it or none does. Each file is written beside itself, as
// FileReplacement writes it, and the files take their places one after the other; when one cannot, those
// before it get back what they held, and those that were new go. Pipes and devices, which cannot be given
// back what they held, are written into last, once every file is in place. Two paths that lead to one file
// are refused, since one of the contents would be lost.
class ZODAR_API FileReplacements
{
public:
    FileReplacements();
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;
    // Removes the new files unless they took the old ones' places.
    ~FileReplacements();

    // False when the path cannot be written, or leads to the file of an earlier one.
    bool Add(const QString& path, const QByteArray& bytes);
    // False when a file could not take its place, or a pipe or a device could not take its content; the files
    // are then as they were.
    bool Commit();
    // The path of the last step that failed, and why it did, with the system call that failed.
    QString FailedPath() const { return m_failedPath; }
    QString ErrorString() const { return m_error; }

private:
    struct Entry;

    bool fail(const Entry& entry, const QString& error);
    void restore();

    std::vector<std::unique_ptr<Entry>> m_entries;
    QString m_failedPath;
    QString m_error;
};

// Replaces the file's content as FileReplacement does. `error` may receive why not.
[[nodiscard]] ZODAR_API bool ReplaceFile(const QString& path, const QByteArray& bytes,
                                         QString* error = nullptr);

} // namespace os
