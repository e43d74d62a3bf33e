#pragma once

#include <os/shared_name.h>

#include <QSharedMemory>

#include <memory>
#include <optional>
#include <span>

namespace os {

// Memory that two processes of one user share by name. One creates it and the other attaches, which takes the
// name away again: the segment goes with the last of the two, however they end.
class ZODAR_API SharedSegment
{
public:
    // A new segment of zeros, which takes the name from whatever had it.
    bool Create(const QString& name, int size);
    // False also for a segment of less than `size` bytes. Nobody can attach after this.
    bool Attach(const QString& name, int size);
    void Detach();

    // Empty while there is no segment.
    std::span<std::byte> bytes() const { return m_bytes; }

private:
    bool takeName(const QString& name, SharedName::Kind kind);
    void unname() const;

    std::unique_ptr<SharedName> m_name;
    std::optional<QSharedMemory> m_memory; // one that has failed once fails for good
    std::span<std::byte> m_bytes;
};

} // namespace os
