#pragma once

#include <com/export.h>
#include <os/descriptor.h>

#include <QString>

#include <optional>

namespace os {

// What macros open is a regular file. Anything else, such as a pipe, a socket or a device, is refused before
// it is opened: a pipe would keep the opener waiting for its other end, and a device may be endless or do
// what the device does. Links are followed.

// Opens with the flags of open(2). None, with errno, for a folder or another kind of file.
ZODAR_API Descriptor OpenRegularFile(const QString& path, int flags);
// Whether the path names a regular file now.
ZODAR_API bool IsRegularFile(const QString& path);
// Whether it names a file that is neither regular nor a folder: a pipe, a socket or a device.
ZODAR_API bool IsOtherKindOfFile(const QString& path);

// Far more than any file below /proc or /sys holds, and enough to take in one that tells no size.
constexpr qint64 kLongestUntoldSize = 64 << 20;

// Whether the descriptor's file system makes a file's content when it is read, as those below /proc and /sys
// do: the size that such a file tells, often 0 or 4096, says nothing of what it holds.
ZODAR_API bool IsMadeWhenRead(int descriptor);
// Whether the size that the file tells may be untrue: it tells 0, or its content is made when it is read.
ZODAR_API bool MayTellAnUntrueSize(int descriptor);
// The size of a regular file, counted by reading for one that may tell an untrue size and may be read. None
// for other kinds of file.
ZODAR_API std::optional<qint64> RegularFileSize(const QString& path);

} // namespace os
