/*
 * Writes the given files as one project document, opened as Stored so that content which saving
 * would drop is refused beforehand.
 */
#include "commands/commands.h"
#include "commands/project_files.h"

#include <os/replace_file.h>

ExitStatus Pack(const Options& options)
{
    Host host;
    IKJSProject& project =
        OpenProjectFiles(host, options.files, DocumentEvent::OpenedWithoutEvents, ProjectUse::Stored);
    // The comparison is by device and inode, so another path to an input is caught too.
    for (const QString& input : options.files) {
        if (IsSameFile(input, options.output))
            throw CommandError(options.output, "is one of the files to pack, and would be lost");
    }
    const QByteArray document = SaveProject(project);
    if (document.isNull())
        throw CommandError("there is no module to pack");

    if (QString error; !os::ReplaceFile(options.output, document, &error))
        throw CommandError(options.output, "cannot be written: " + error);
    return ExitStatus::Done;
}
