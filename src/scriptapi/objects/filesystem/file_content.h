#pragma once

// Whole files, and the forms in which scripts see their bytes.

#include <zodar/script_value.h>

#include <QIODevice>

#include <optional>

// Nothing unless all of the file was read.
std::optional<QByteArray> ReadFileContent(const QString& path);
// `mode` is Truncate or Append. False unless all of the bytes reached the file.
bool WriteFileContent(const QString& path, const QByteArray& bytes, QIODevice::OpenModeFlag mode);

// One byte per unit. Bytes are taken as signed, so 0x80 becomes U+FF80.
QString BytesToBinaryString(const QByteArray& bytes);
QByteArray BinaryStringToBytes(QStringView text);

// Little-endian and without a byte order mark. The text ends at the first zero unit.
QString BytesToUtf16(const QByteArray& bytes);
QByteArray Utf16ToBytes(QStringView text);

// Null when memory is short.
UniqueSafeArray BytesToArray(const QByteArray& bytes);
// Text as UTF-8, or the memory of an array of numbers, which the answer borrows. Nothing for other values.
std::optional<QByteArray> DataToBytes(KJSVariant& data);
