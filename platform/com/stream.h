#pragma once

#include <com/com_ptr.h>

#include <QByteArray>

#include <optional>

enum class SeekOrigin { Start, Current, End };

struct STATSTG
{
    std::uint64_t cbSize = 0;
};

// Bytes with a position. The pointers that report a count or a position may be null.
struct IStream : IUnknown
{
    static constexpr IID kIid{"0000000C-0000-0000-C000-000000000046"};

    // Reads fewer bytes than asked for at the end.
    virtual HRESULT Read(void* bytes, std::uint32_t count, std::uint32_t* read) = 0;
    virtual HRESULT Write(const void* bytes, std::uint32_t count, std::uint32_t* written) = 0;
    virtual HRESULT Seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* position) = 0;
    virtual HRESULT SetSize(std::uint64_t size) = 0;
    virtual HRESULT Stat(STATSTG* status) = 0;
};

// A stream in memory, positioned at its start. Gaps are filled with zeros.
ZODAR_API ComPtr<IStream> CreateMemoryStream(QByteArray content = {});

// All of a stream, from its start; nothing when it cannot be read.
ZODAR_API std::optional<QByteArray> ReadWholeStream(IStream& stream);
