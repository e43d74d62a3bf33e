#pragma once

#include <com/export.h>

#include <QString>

// Where the suite's files are. Its own folders are found from this library's file, so a tree can be moved.
// All paths are absolute and clean.
namespace vrx::dirs {

// The libraries: lib/zodar.
ZODAR_API QString frameworks(const QString& relativePath = {});
// The data files: share/zodar.
ZODAR_API QString resources(const QString& relativePath = {});
// The user's own files: $XDG_DATA_HOME/zodar.
ZODAR_API QString tarnwellHome();
// The program that starts an application of the suite.
ZODAR_API QString launchExePath();

// "tarvix" gives "libtarvix.so".
ZODAR_API QString libraryFileName(const QString& baseName);
// Where a library of an optional component lies below the frameworks folder.
ZODAR_API QString getLibRelativePath(const QString& component, const QString& baseName);
// The file of a library that lies in the frameworks folder itself.
ZODAR_API QString frameworkLibrary(const QString& baseName);

} // namespace vrx::dirs
