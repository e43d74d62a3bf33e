#include "scriptapi/objects/ffi/mutable_string.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

using Base = vyx_basic_xmutable_string_base;
using Units = std::char_traits<char16_t>;

constexpr std::size_t kMaxLength = 0x7FFFFFFF;

} // namespace

// The units follow directly.
struct Base::Buffer
{
    std::atomic<std::int32_t> users;
    std::uint32_t units;
};

Base::vyx_basic_xmutable_string_base(const char16_t* text, std::size_t count)
{
    if (count > kMaxLength)
        throw std::overflow_error("vyx_basic_xmutable_string_base(p, count) overflow exception");
    m_text = makeText({text, count}, count, true);
}

Base::vyx_basic_xmutable_string_base(const Base& other) : m_text(other.m_text)
{
    if (Buffer* const shared = buffer())
        ++shared->users;
}

Base::vyx_basic_xmutable_string_base(Base&& other) noexcept : m_text(std::exchange(other.m_text, {})) {}

Base& Base::operator=(Base other) noexcept
{
    std::swap(m_text, other.m_text);
    return *this;
}

std::size_t Base::capacity() const
{
    if (!onHeap())
        return kInlineCapacity;
    const Buffer* const owned = buffer();
    return owned ? owned->units - 1 : size() + Units::length(data() + size());
}

bool Base::exclusive() const
{
    const Buffer* const owned = buffer();
    return owned && owned->users == 1;
}

char16_t* Base::detach()
{
    if (!exclusive())
        replace(makeText(view(), capacity(), false));
    return m_text.heap.units;
}

void Base::reserve(std::size_t wanted)
{
    if (wanted > kMaxLength)
        throw std::overflow_error("vyx_basic_xmutable_string_base::reserve(capa) overflow exception");
    if (capacity() < wanted)
        replace(makeText(view(), wanted, true));
}

void Base::grow(std::size_t count)
{
    if (count > kMaxLength - size())
        throw std::overflow_error("vyx_basic_xmutable_string_base::grow(capa) overflow exception");
    if (const std::size_t room = capacity(); room < size() + count)
        reserve(std::clamp(room + room / 2, size() + count, kMaxLength));
}

void Base::erase(std::size_t position, std::ptrdiff_t number, bool terminate)
{
    const std::size_t length = size();
    const std::size_t count = number < 0 ? length - position : static_cast<std::size_t>(number);
    if (position > length || count > length - position)
        throw std::out_of_range("vyx_basic_xmutable_string_base::erase(pos, number) out-of-range exception");

    if (const std::size_t tail = length - position - count; tail > 0 && count > 0) {
        char16_t* const gap = detach() + position;
        Units::move(gap, gap + count, tail);
    }
    setLength(length - count, terminate);
}

void Base::insert(std::size_t position, std::size_t count, char16_t unit, bool fill, bool terminate)
{
    if (position > size())
        throw std::out_of_range("vyx_basic_xmutable_string_base::insert(pos, ...) out-of-range exception");

    grow(count);
    char16_t* const gap = detach() + position;
    Units::move(gap + count, gap, size() - position);
    if (fill)
        Units::assign(gap, count, unit);
    setLength(size() + count, terminate);
}

void Base::resize(std::size_t length, char16_t unit, bool fill, bool terminate)
{
    if (length <= size())
        erase(length, -1, terminate);
    else
        insert(size(), length - size(), unit, fill, terminate);
}

void Base::release()
{
    replace({});
}

void Base::borrow(const char16_t* text, std::size_t count)
{
    if (count > kMaxLength)
        throw std::overflow_error("vyx_basic_xmutable_string_base(p, count) overflow exception");
    replace({.heap = {true, static_cast<std::uint32_t>(count), true, const_cast<char16_t*>(text)}});
}

void Base::setLength(std::size_t length, bool terminate)
{
    if (onHeap())
        m_text.heap.length = static_cast<std::uint32_t>(length);
    else
        m_text.small.length = static_cast<std::uint8_t>(length);
    if (terminate && data()[length] != 0)
        detach()[length] = 0;
}

char16_t* Base::allocate_buffer(std::size_t count)
{
    if (count > kMaxLength)
        throw std::bad_array_new_length();
    const auto units = static_cast<std::uint32_t>(count + count % 2);
    void* const memory = std::calloc(1, sizeof(Buffer) + units * sizeof(char16_t));
    if (!memory)
        throw std::bad_alloc();
    return reinterpret_cast<char16_t*>(new (memory) Buffer{1, units} + 1);
}

Base::Text Base::makeText(std::u16string_view text, std::size_t capacity, bool mayBeInline)
{
    Text made;
    if (mayBeInline && capacity <= kInlineCapacity) {
        made.small.length = static_cast<std::uint8_t>(text.copy(made.small.units, kInlineCapacity));
    } else {
        char16_t* const units = allocate_buffer(capacity + 1);
        made.heap = {true, static_cast<std::uint32_t>(text.copy(units, capacity)), false, units};
    }
    return made;
}

Base::Buffer* Base::buffer() const
{
    return onHeap() && !m_text.heap.borrowed ? reinterpret_cast<Buffer*>(m_text.heap.units) - 1 : nullptr;
}

void Base::replace(const Text& text)
{
    if (Buffer* const old = buffer(); old && --old->users == 0)
        std::free(old);
    m_text = text;
}

vyx_basic_mutable_string vyx_basic_mutable_string::borrowed(const char16_t* text, std::size_t count)
{
    vyx_basic_mutable_string string;
    string.borrow(text, count);
    return string;
}

void vyx_basic_mutable_string::end_exclusive_writing(const char16_t* text, std::size_t count)
{
    if (!exclusive())
        throw std::logic_error(
            "vyx_basic_mutable_string::end_exclusive_writing(p, count) non-exclusive exception");
    if (text != data() || count > size())
        throw std::out_of_range(
            "vyx_basic_mutable_string::end_exclusive_writing(p, count) out-of-range exception");
    setLength(count, true);
}
