#include <suite/process.h>

#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace vrx::ksafe {

bool KProcess::StartDetach(const QString& program, const QStringList& arguments, const QString& workingFolder,
                           qint64* processId)
{
    return QProcess::startDetached(program, arguments, workingFolder, processId);
}

bool KProcess::checkLocalFileSafe(const QString& path)
{
    const QFileInfo file(path);
    return file.isAbsolute() && file.isFile() && (file.ownerId() == geteuid() || file.ownerId() == 0)
           && !file.permission(QFile::WriteOther);
}

} // namespace vrx::ksafe
