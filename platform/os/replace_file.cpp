#include <os/replace_file.h>

#include <QSaveFile>

bool os::ReplaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // commit() flushes too, but takes no notice when that fails.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
