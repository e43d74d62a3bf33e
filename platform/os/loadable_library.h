#pragma once

#include <com/export.h>

#include <QString>

namespace os {

// The shared library that the file stands for, such as the loader of this process can take: the file
// itself, or for a linker script the first library that it names. Empty when there is none.
ZODAR_API QString LoadableLibrary(const QString& file);

} // namespace os
