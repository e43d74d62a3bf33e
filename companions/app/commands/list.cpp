/*
 * Prints a line such as "Main:4: run(a, b)" for each function of the project, in the order of the
 * project's own list.
 */
#include "commands/commands.h"
#include "commands/project_files.h"

#include <zodar/code_document.h>
#include <zodar/function.h>
#include <zodar/module_file_lines.h>

#include <iostream>

ExitStatus List(const Options& options)
{
    Host host;
    IKJSProjFuncs& functions = *OpenProjectFiles(host, options.files).GetFunctions();
    for (int index = 0; IKJSFunction* const function = functions.GetItem(index); ++index) {
        QStringList parameters;
        // The number of names gathered so far is the index of the next one; null ends them.
        while (const char16_t* const name = function->GetParamName(parameters.size()))
            parameters.append(QStringView(name).toString());

        int start = 0;
        int end = 0;
        function->GetRange(&start, &end);
        IKJSModuleCode& module = *function->GetModule();
        const int line = FileLineOf(module, module.GetDocument()->FindBlock(start).blockNumber()) + 1;
        std::cout << vrx::Printable(QStringLiteral("%1:%2: %3(%4)")
                                        .arg(QStringView(module.GetName()), QString::number(line),
                                             QStringView(function->GetName()), parameters.join(", ")))
                         .toStdString()
                  << '\n';
    }
    return ExitStatus::Done;
}
