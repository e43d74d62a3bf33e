/*
 * Finds, reads and writes files for tests, and can cap the size of the files that this process
 * writes. Relative paths are resolved against the source or build folder set at compile time.
 */
#include "support/files.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

QString SourcePath(const QString& relativePath)
{
    return ZODAR_SOURCE_DIR "/" + relativePath;
}

QString BuildPath(const QString& relativePath)
{
    return ZODAR_BINARY_DIR "/" + relativePath;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ScratchFolder::write(const QString& name, const QByteArray& content) const
{
    QFile file(filePath(name));
    // A failed or short write fails the test without ending it, and the path is returned all the
    // same.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size()) << qPrintable(name);
    return file.fileName();
}

FileSizeLimit::FileSizeLimit(unsigned long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_usual = limit.rlim_cur;
    // Without this the system ends the process at the first write past the limit.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the destructor
    // raise the soft one again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_usual;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
}
