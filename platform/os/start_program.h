#pragma once

#include <com/export.h>

#include <QString>

#include <optional>

namespace os {

// Starts a program and answers its process id. The command line is split at blanks outside double quotes,
// and no shell sees it; a program without a folder is looked for in PATH. The program is no child of this
// process and gets none of its descriptors.
ZODAR_API std::optional<qint64> StartProgram(const QString& commandLine);

} // namespace os
