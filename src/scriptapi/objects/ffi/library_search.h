#pragma once

#include <QString>

// The file that a library's name stands for, or nothing. ".so" is appended to a name that has none. An
// absolute name is tried first; then the name is looked for below the system's library folders and the
// absolute entries of PATH, and never in the current folder.
QString FindLibraryFile(const QString& name);

// Compares real paths, so that no link leads round it. False unless both exist.
bool IsPathInsideDirectory(const QString& file, const QString& directory);
