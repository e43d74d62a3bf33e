#pragma once

#include <QTemporaryDir>

// A path below the repository's root, and one below the build folder.
QString SourcePath(const QString& relativePath);
QString BuildPath(const QString& relativePath);

// Empty when the file cannot be read.
QByteArray ReadFile(const QString& path);

// A folder that goes when the test ends.
class ScratchFolder : public QTemporaryDir
{
public:
    // Returns the file's path.
    QString write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const { return ReadFile(filePath(name)); }
};
