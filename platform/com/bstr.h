#pragma once

#include <com/export.h>

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

// UTF-16 text behind a 32-bit count of its bytes and before a zero unit. It may hold zero units itself.
// Null is the empty text.
using BSTR = char16_t*;

// Null when memory is short. Without `text` the units are zero.
ZODAR_API BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length);
// Null for a null text.
ZODAR_API BSTR SysAllocString(const char16_t* text);
ZODAR_API void SysFreeString(BSTR text);
ZODAR_API std::uint32_t SysStringLen(const char16_t* text);

struct BstrDeleter
{
    void operator()(BSTR text) const { SysFreeString(text); }
};
using UniqueBstr = std::unique_ptr<char16_t, BstrDeleter>;

inline UniqueBstr MakeBstr(QStringView text)
{
    return UniqueBstr(SysAllocStringLen(text.utf16(), static_cast<std::uint32_t>(text.size())));
}

// The whole of a BSTR, zero units included.
inline QStringView BstrView(const char16_t* text)
{
    return {text, static_cast<qsizetype>(SysStringLen(text))};
}

// A QString as the zero-terminated text that interfaces take; valid while the string is unchanged.
// The way back is QStringView(text).toString(): QString::fromUtf16 would swallow a byte order mark.
inline const char16_t* Utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}
