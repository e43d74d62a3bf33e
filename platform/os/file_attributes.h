#pragma once

#include <com/export.h>

#include <QStringList>

#include <cstdint>
#include <optional>

namespace os {

// The bits that have a meaning here.
namespace FileAttribute {
inline constexpr std::uint32_t ReadOnly = 0x01; // its owner may not write it
inline constexpr std::uint32_t Hidden = 0x02;   // its name begins with a dot
inline constexpr std::uint32_t Directory = 0x10;
} // namespace FileAttribute

// Nothing when there is no such file.
ZODAR_API std::optional<std::uint32_t> GetFileAttributes(const QString& path);
// Stores ReadOnly and ignores the other bits.
ZODAR_API bool SetFileAttributes(const QString& path, std::uint32_t attributes);

// The names, without their folder and sorted, that match the last component of `pattern`. In that component
// * stands for any characters and ? for one; case counts. Hidden entries and directories are found only when
// `attributes` has their bit, and no wildcard finds "." or "..".
ZODAR_API QStringList FindFiles(const QString& pattern, std::uint32_t attributes);

} // namespace os
