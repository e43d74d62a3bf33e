#pragma once

#include <com/export.h>

#include <QByteArray>

#include <optional>

#include <sys/types.h>

namespace os {

// The one loop that reads and the one that writes. Each goes on after an interruption, waits for a descriptor
// that does not wait, and ends on every error, at the end of the file, or once all of it has moved.

// Reads `count` bytes into `buffer`, from the descriptor's position, or from `offset` when it is not
// negative. Answers how many came, fewer only at the end of the file; -1, with errno, on an error.
ZODAR_API qint64 ReadFully(int descriptor, char* buffer, qint64 count, off_t offset = -1);
// Writes all `count` bytes, at the descriptor's position or at `offset`. False, with errno, unless all of
// them were written; a write that takes none fails with EIO.
ZODAR_API bool WriteFully(int descriptor, const char* bytes, qint64 count, off_t offset = -1);
inline bool WriteFully(int descriptor, const QByteArray& bytes)
{
    return WriteFully(descriptor, bytes.constData(), bytes.size());
}
// As WriteFully, into a socket, whose peer that has gone gives EPIPE and no signal.
ZODAR_API bool SendFully(int socket, const char* bytes, qint64 count);

// Nearly as many bytes as a QByteArray can hold.
constexpr qint64 kMostBytes = 0x7FFFF000;

// Up to `count` bytes from the descriptor's position, and never more than kMostBytes; fewer only at the end
// of the file. None, with errno, on an error.
ZODAR_API std::optional<QByteArray> ReadUpTo(int descriptor, qint64 count);
// What reading from the descriptor's position to its end gives. None on an error, with errno, and with EFBIG
// for a file that goes on past `limit` bytes, which is read no further; the limit is below kMostBytes. Some
// files, such as those below /proc and /sys, tell a size of 0: this is how their content is known.
ZODAR_API std::optional<QByteArray> ReadToEnd(int descriptor, qint64 limit);

} // namespace os
