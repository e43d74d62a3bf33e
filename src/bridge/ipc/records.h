#pragma once

// Values as they lie in the segment: packed little-endian records, each a 32-bit type, the 32-bit size of the
// whole record, and a payload. The peer may have written anything, and may still be writing.

#include <zodar/ipc_host.h>

namespace zybipc {

// How deep lists nest.
inline constexpr int kMaxListDepth = 64;
// How deep a script's value may nest: a reply holds it within a list of its own, and a value that went one
// way must be able to come back.
inline constexpr int kMaxValueDepth = kMaxListDepth - 1;

// These answer the number of bytes written or read. They answer nothing when the room is too small, when
// lists nest too deep, and for bytes that are no records.
std::optional<std::size_t> WriteRecord(const KZybIpcVar& value, std::span<std::byte> room, int depth = 0);
std::optional<std::size_t> WriteList(std::span<const KZybIpcVar> items, std::span<std::byte> room,
                                     int depth = 0);
std::optional<std::size_t> ReadRecord(std::span<const std::byte> bytes, KZybIpcVar& value, int depth = 0);
// Appends to `items`.
std::optional<std::size_t> ReadList(std::uint32_t count, std::span<const std::byte> bytes,
                                    KZybIpcVarList& items, int depth = 0);

// A message is its kind, the number of its items, and their records. A failed read changes nothing.
bool WriteMessage(std::span<std::byte> area, MessageKind kind, const KZybIpcVarList& items);
bool ReadMessage(std::span<const std::byte> area, IpcMessage& message);

// The empty value past the last.
const KZybIpcVar& ItemAt(std::span<const KZybIpcVar> items, std::size_t index);

} // namespace zybipc
