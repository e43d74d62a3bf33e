#pragma once

#include <zodar/module_file_lines.h>

// After the module was read from the file that holds `fileText`, keeps where the file's header line was.
void KeepModuleFileLines(IKJSModuleCode& module, const QString& fileText);
