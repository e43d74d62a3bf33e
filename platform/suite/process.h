#pragma once

#include <com/export.h>

#include <QStringList>

namespace vrx::ksafe {

class ZODAR_API KProcess
{
public:
    // Starts a program that is no child of this process. An empty folder means the current one.
    static bool StartDetach(const QString& program, const QStringList& arguments,
                            const QString& workingFolder, qint64* processId);

    // Whether code may be loaded from the file: the path is absolute, and names a regular file that belongs
    // to this user or to root and that not everybody can write.
    static bool checkLocalFileSafe(const QString& path);
};

} // namespace vrx::ksafe
