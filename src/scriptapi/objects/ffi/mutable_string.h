#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// UTF-16 text in 16 bytes. A short text lies inline; a longer one in a counted buffer that copies share until
// one of them writes. An owned text is followed by a zero unit, unless an edit was told not to terminate.
class vyx_basic_xmutable_string_base
{
public:
    vyx_basic_xmutable_string_base() = default;
    vyx_basic_xmutable_string_base(const char16_t* text, std::size_t count);
    vyx_basic_xmutable_string_base(const vyx_basic_xmutable_string_base& other);
    vyx_basic_xmutable_string_base(vyx_basic_xmutable_string_base&& other) noexcept;
    vyx_basic_xmutable_string_base& operator=(vyx_basic_xmutable_string_base other) noexcept;
    ~vyx_basic_xmutable_string_base() { release(); }

    const char16_t* data() const { return onHeap() ? m_text.heap.units : m_text.small.units; }
    std::size_t size() const { return onHeap() ? m_text.heap.length : m_text.small.length; }
    std::u16string_view view() const { return {data(), size()}; }
    // The longest text that fits without a new buffer.
    std::size_t capacity() const;
    // Whether the text lies in a buffer that is this string's alone.
    bool exclusive() const;

    // Makes the string exclusive, and gives its units for writing.
    char16_t* detach();
    void reserve(std::size_t wanted);
    // Makes room for `count` more units.
    void grow(std::size_t count);
    // A negative `number`: up to the end.
    void erase(std::size_t position, std::ptrdiff_t number, bool terminate = true);
    // Without `fill` the new units are left for the caller to write.
    void insert(std::size_t position, std::size_t count, char16_t unit, bool fill = true,
                bool terminate = true);
    void resize(std::size_t length, char16_t unit, bool fill = true, bool terminate = true);
    // Lets go of the text, and leaves the string empty and inline.
    void release();

protected:
    void borrow(const char16_t* text, std::size_t count);
    void setLength(std::size_t length, bool terminate);

private:
    static constexpr std::size_t kInlineCapacity = 6;

    struct Buffer;
    struct Small
    {
        bool onHeap;
        std::uint8_t length;
        char16_t units[kInlineCapacity + 1];
    };
    struct Heap
    {
        bool onHeap;
        std::uint32_t length : 31;
        std::uint32_t borrowed : 1;
        char16_t* units;
    };
    union Text {
        Small small = {};
        Heap heap;
    };

    // The first of at least `count` zeroed units, in a buffer with one user.
    static char16_t* allocate_buffer(std::size_t count);
    static Text makeText(std::u16string_view text, std::size_t capacity, bool mayBeInline);

    bool onHeap() const { return m_text.small.onHeap; }
    // Null for an inline or a borrowed text.
    Buffer* buffer() const;
    void replace(const Text& text);

    Text m_text;
};

class vyx_basic_mutable_string : public vyx_basic_xmutable_string_base
{
public:
    using vyx_basic_xmutable_string_base::vyx_basic_xmutable_string_base;

    // Refers to a zero-terminated text, which must outlive the string. It is copied before any write.
    static vyx_basic_mutable_string borrowed(const char16_t* text, std::size_t count);

    // Ends a write through detach(): the text is now the first `count` units.
    void end_exclusive_writing(const char16_t* text, std::size_t count);
};
