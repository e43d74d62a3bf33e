#pragma once

// Text between scripts and native code. Nothing is refused or replaced: ill-formed input is converted by the
// arithmetic that serves well-formed input.

#include "scriptapi/objects/ffi/mutable_string.h"

#include <QStringView>

#include <string>

// A negative length: up to the first zero. Null is the empty text.
vyx_basic_mutable_string Utf8ToU16String(const char* bytes, std::ptrdiff_t length = -1);
std::string U16StringToUtf8(QStringView text);

// In the system's own encoding, which is UTF-8.
inline std::string U16StringToLocal8Bit(QStringView text)
{
    return U16StringToUtf8(text);
}
