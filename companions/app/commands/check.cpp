#include "commands/commands.h"
#include "commands/companions.h"
#include "commands/project_files.h"

ExitStatus Check(const Options& options)
{
    Host host;
    IKJSProject& project = OpenProjectFiles(host, options.files);
    RequireEngine(host.ide());
    RequireTerminal(host.ide());
    return SUCCEEDED(project.Compile()) ? ExitStatus::Done : ExitStatus::Failed;
}
