/*
 * Turns values into the bytes of a message and back. WriteMessage and ReadMessage deal with the
 * message header, then go through the items one record at a time, and the payload of a list leads
 * back to the record functions one level deeper. Each step works on a span that shrinks as bytes
 * are used. A failure at any depth ends the whole operation.
 */
#include "bridge/ipc/records.h"

#include <bit>
#include <cstring>

namespace zybipc {
namespace {

// Numbers are copied as they lie in memory, and a short one is taken from the low bytes of a
// 64-bit word, which come first only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

// Eight bytes. The size counts them too, so a Short makes a record of 10 bytes and a String of two
// characters one of 12.
struct RecordHeader
{
    ValueType type;
    std::uint32_t size;
};

struct MessageHeader
{
    MessageKind kind;
    std::uint32_t count;
};

using ItemCount = std::uint32_t;

// The payload of a type that has only one size; 0 for the others.
std::size_t fixedSize(ValueType type)
{
    using enum ValueType;
    switch (type) {
    case Bool:
        return 1;
    case Short:
    case UShort:
        return 2;
    case Empty:
    case Int:
    case UInt:
    case Float:
    case Handle:
    case Object:
    case RemoteKey:
        return 4;
    case Int64:
    case UInt64:
    case Double:
    case Date:
        return 8;
    default:
        return 0;
    }
}

// Each of these three moves the span past what it wrote or read.
bool putBytes(std::span<std::byte>& room, const void* data, std::size_t size)
{
    if (size > room.size())
        return false;
    std::copy_n(static_cast<const std::byte*>(data), size, room.data());
    room = room.subspan(size);
    return true;
}

template <class Field>
bool put(std::span<std::byte>& room, const Field& field)
{
    return putBytes(room, &field, sizeof field);
}

// A size below that of the field fills only its first bytes, so the caller clears the field
// beforehand. Copying is needed because nothing is aligned: after a Short record the next header
// starts 10 bytes on.
template <class Field>
bool take(std::span<const std::byte>& bytes, Field& field, std::size_t size = sizeof(Field))
{
    if (size > bytes.size())
        return false;
    std::memcpy(&field, bytes.data(), size);
    bytes = bytes.subspan(size);
    return true;
}

bool putPayload(std::span<std::byte>& room, const KZybIpcVar& value, int depth)
{
    switch (value.Type()) {
    case ValueType::String:
        return putBytes(room, value.Text().data(), value.Text().size() * sizeof(char16_t));
    case ValueType::Bytes:
        return putBytes(room, value.Bytes().data(), value.Bytes().size());
    // The count comes first, then the records: a list of one Short takes 8 + 4 + 10 = 22 bytes in
    // all.
    case ValueType::List: {
        if (!put(room, static_cast<ItemCount>(value.Items().size())))
            return false;
        const std::optional size = WriteList(value.Items(), room, depth + 1);
        room = room.subspan(size.value_or(0));
        return size.has_value();
    }
    default:
        const std::uint64_t bits = value.Bits();
        return putBytes(room, &bits, fixedSize(value.Type()));
    }
}

// Every record has its header, so a count that the bytes cannot hold is refused before anything is made.
bool canHold(std::span<const std::byte> bytes, std::uint32_t count)
{
    // With 100 bytes left, a count of 12 passes and 13 does not.
    return count <= bytes.size() / sizeof(RecordHeader);
}

std::optional<std::size_t> readRecords(std::span<const std::byte> bytes, std::span<KZybIpcVar> items,
                                       int depth);

bool readPayload(ValueType type, std::span<const std::byte> payload, KZybIpcVar& value, int depth)
{
    switch (type) {
    case ValueType::String: {
        // Copied first, as it need not be aligned.
        std::u16string text(payload.size() / sizeof(char16_t), u'\0');
        std::memcpy(text.data(), payload.data(), text.size() * sizeof(char16_t));
        value = KZybIpcVar(text);
        return true;
    }
    case ValueType::Bytes:
        value.SetBytes(payload.data(), static_cast<int>(payload.size()));
        return true;
    case ValueType::List: {
        ItemCount count = 0;
        if (!take(payload, count) || !canHold(payload, count))
            return false;
        std::vector<KZybIpcVar> items(count);
        if (!readRecords(payload, items, depth + 1))
            return false;
        value = KZybIpcVar::ListOf(std::move(items));
        return true;
    }
    default:
        // Zero at first, since a Short fills two of the eight bytes. A type without a fixed size
        // takes no bytes here and leaves the value empty, yet succeeds; the caller steps over it
        // by the size in its header.
        std::uint64_t bits = 0;
        if (!take(payload, bits, fixedSize(type)))
            return false;
        if (type != ValueType::Empty && fixedSize(type) != 0)
            value = {type, bits};
        return true;
    }
}

// Into values that are there already, so that none is moved.
std::optional<std::size_t> readRecords(std::span<const std::byte> bytes, std::span<KZybIpcVar> items,
                                       int depth)
{
    std::size_t total = 0;
    for (KZybIpcVar& item : items) {
        const std::optional size = ReadRecord(bytes.subspan(total), item, depth);
        if (!size)
            return std::nullopt;
        total += *size;
    }
    return total;
}

} // namespace

// The size is known only after the payload is written, so a blank header holds its place and is
// overwritten at the end. A failure can leave part of a record in the room.
std::optional<std::size_t> WriteRecord(const KZybIpcVar& value, std::span<std::byte> room, int depth)
{
    std::span rest = room;
    if (depth > kMaxListDepth || !put(rest, RecordHeader{}) || !putPayload(rest, value, depth))
        return std::nullopt;
    const auto size = static_cast<std::uint32_t>(room.size() - rest.size());
    put(room, RecordHeader{value.Type(), size});
    return size;
}

std::optional<std::size_t> WriteList(std::span<const KZybIpcVar> items, std::span<std::byte> room, int depth)
{
    std::size_t total = 0;
    for (const KZybIpcVar& item : items) {
        const std::optional size = WriteRecord(item, room.subspan(total), depth);
        if (!size)
            return std::nullopt;
        total += *size;
    }
    return total;
}

// The header is a copy, so the size tested is the size used, even if the segment changes
// meanwhile. A size below 8 is refused first, or the subtraction would wrap around. On failure the
// value is left empty.
std::optional<std::size_t> ReadRecord(std::span<const std::byte> bytes, KZybIpcVar& value, int depth)
{
    RecordHeader header{};
    value.Clear();
    if (depth > kMaxListDepth || !take(bytes, header) || header.size < sizeof header
        || header.size - sizeof header > bytes.size()
        || !readPayload(header.type, bytes.first(header.size - sizeof header), value, depth))
        return std::nullopt;
    return header.size;
}

std::optional<std::size_t> ReadList(std::uint32_t count, std::span<const std::byte> bytes,
                                    KZybIpcVarList& items, int depth)
{
    if (!canHold(bytes, count))
        return std::nullopt;
    // The new items follow those already there and stay in the list if reading fails, so
    // ReadMessage reads into a list of its own.
    const int first = items.Count();
    items.Resize(first + static_cast<int>(count));
    return readRecords(bytes, {items.Item(first), count}, depth);
}

bool WriteMessage(std::span<std::byte> area, MessageKind kind, const KZybIpcVarList& items)
{
    // The header must go first, because put moves the area on to where the records start.
    return put(area, MessageHeader{kind, static_cast<ItemCount>(items.Count())})
           && WriteList(items.Items(), area);
}

bool ReadMessage(std::span<const std::byte> area, IpcMessage& message)
{
    MessageHeader header{};
    KZybIpcVarList items;
    if (!take(area, header) || !ReadList(header.count, area, items))
        return false;
    message = {header.kind, std::move(items)};
    return true;
}

const KZybIpcVar& ItemAt(std::span<const KZybIpcVar> items, std::size_t index)
{
    // Static, so that the reference outlives the call and a short list reads as if it went on with
    // empty values.
    static const KZybIpcVar none;
    return index < items.size() ? items[index] : none;
}

} // namespace zybipc
