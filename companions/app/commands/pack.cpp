#include "commands/commands.h"
#include "commands/project_files.h"

#include <QSaveFile>

ExitStatus Pack(const Options& options)
{
    Host host;
    const QByteArray document = SaveProject(OpenProjectFiles(host, options.files));
    if (document.isNull())
        throw CommandError("there is no module to pack");

    QSaveFile file(options.output);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit())
        throw CommandError(options.output, "cannot be written: " + file.errorString());
    return ExitStatus::Done;
}
