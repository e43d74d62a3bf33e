#pragma once

#include <QTemporaryDir>

// A path below the repository's root, and one below the build folder.
QString SourcePath(const QString& relativePath);
QString BuildPath(const QString& relativePath);

// Empty when the file cannot be read.
QByteArray ReadFile(const QString& path);

// While it lives, no file of this process grows past `bytes`: a write beyond fails as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(unsigned long bytes);
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit();

private:
    unsigned long m_usual;
    void (*m_handler)(int);
};

// A folder that goes when the test ends.
class ScratchFolder : public QTemporaryDir
{
public:
    // Returns the file's path.
    QString write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const { return ReadFile(filePath(name)); }
};
