#pragma once

// Text as the file statements read it. Files hold UTF-8.

#include <os/shared_file.h>

namespace VbaFile {

// Keeps zero bytes and a byte order mark.
QString DecodeText(const QByteArray& bytes);
// UTF-8 if the bytes are that, else GBK if they are that, else UTF-8 with replacement characters.
QString DecodeLine(const QByteArray& bytes);

enum class Counting { Characters, Utf16Units };

// The bytes of the next `count` characters or units from `offset` on, or as many as there are. A character is
// never split. Nothing on an error.
std::optional<QByteArray> ReadCharacters(const os::SharedFile& file, qint64 offset, int count,
                                         Counting counting);
// The bytes of the line at `offset`, with its line end if it has one.
std::optional<QByteArray> ReadLine(const os::SharedFile& file, qint64 offset);

} // namespace VbaFile
