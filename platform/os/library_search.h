#pragma once

#include <com/export.h>

#include <QString>

namespace os {

// The library that a name stands for, or nothing. ".so" is appended to a name that has none. An absolute name
// is tried first; then the name is looked for below the system's library folders and the absolute entries of
// PATH, and never in the current folder. Only a library that can be loaded counts; a linker script stands for
// the library that it names.
ZODAR_API QString FindLibraryFile(const QString& name);

// Compares real paths, so that no link leads round it. False unless both exist.
ZODAR_API bool IsPathInsideDirectory(const QString& file, const QString& directory);

} // namespace os
