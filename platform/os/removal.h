#pragma once

#include <com/export.h>

#include <QString>

namespace os {

// Whether the folder of `path` lets this process remove the entry: it may write and search the folder, and
// where the folder is sticky, as /tmp is, it owns the entry or the folder. Nothing is changed.
ZODAR_API bool MayRemove(const QString& path);

} // namespace os
