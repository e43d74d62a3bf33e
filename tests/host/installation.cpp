#include "installation.h"

#include <suite/dirs.h>

Installation::Installation()
{
    QDir(path()).mkpath("lib/zodar");
    QDir(path()).mkpath("bin");
    for (const QFileInfo& library : QDir(vrx::dirs::frameworks()).entryInfoList(QDir::Files))
        QFile::copy(library.filePath(), filePath("lib/zodar/" + library.fileName()));
    QFile::link(BuildPath("share"), filePath("share"));
}

CommandResult Installation::run(const QString& program, const QStringList& arguments) const
{
    const QString copy = filePath("bin/" + QFileInfo(program).fileName());
    QFile::copy(BuildPath(program), copy);
    return RunProgram(copy, arguments, {}, path());
}
