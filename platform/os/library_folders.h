#pragma once

#include <com/export.h>

#include <QStringList>

namespace os {

// The folders that hold the system's shared libraries, in the loader's order. All are absolute.
ZODAR_API QStringList SystemLibraryFolders();

} // namespace os
