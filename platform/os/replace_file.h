#pragma once

#include <com/export.h>

#include <QString>

namespace os {

// Writes the file as a whole, or leaves what was there. `error` may receive why not.
[[nodiscard]] ZODAR_API bool ReplaceFile(const QString& path, const QByteArray& bytes,
                                         QString* error = nullptr);

} // namespace os
