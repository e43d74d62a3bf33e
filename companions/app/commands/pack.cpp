#include "commands/commands.h"
#include "commands/project_files.h"

#include <os/replace_file.h>

ExitStatus Pack(const Options& options)
{
    Host host;
    const QByteArray document = SaveProject(OpenProjectFiles(host, options.files));
    if (document.isNull())
        throw CommandError("there is no module to pack");

    if (QString error; !os::ReplaceFile(options.output, document, &error))
        throw CommandError(options.output, "cannot be written: " + error);
    return ExitStatus::Done;
}
