#pragma once

// The files that macros have open, by file number: "#1" to "#511". There is one table for the process, and a
// file stays open until some macro closes it.

#include <os/shared_file.h>
#include <zodar/script_call.h>

#include <limits>

// A macro may pass any other number too; such a file transfers nothing.
enum class VbaFileMode : std::int32_t {
    Closed = 0,
    Input = 1,
    Output = 2,
    Append = 3,
    Binary = 4,
    Random = 5
};

struct VbaOpenFile
{
    static constexpr qint64 kLastPosition = std::numeric_limits<std::uint32_t>::max();

    bool isWrittenInSequence() const { return mode == VbaFileMode::Output || mode == VbaFileMode::Append; }

    // False, and no move, beyond kLastPosition.
    bool moveTo(qint64 offset)
    {
        if (offset > kLastPosition)
            return false;
        position = static_cast<std::uint32_t>(offset);
        return true;
    }

    std::optional<os::SharedFile> handle; // nothing while the slot is free
    VbaFileMode mode = VbaFileMode::Closed;
    std::uint32_t position = 0; // where the next Get, Put, Input or LineInput starts
    std::int32_t recordLength = 0;
};

namespace VbaFile {

// The slot that a file number names, free or not; null when it names none.
VbaOpenFile* FindSlot(KJSVariant& fileNumber);
// Null for a free slot too.
VbaOpenFile* FindOpenFile(KJSVariant& fileNumber);

} // namespace VbaFile
