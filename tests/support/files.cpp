#include "support/files.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size()) << qPrintable(name);
    return file.fileName();
}
