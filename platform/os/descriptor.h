#pragma once

#include <utility>

#include <unistd.h>

namespace os {

// Owns a file descriptor. A negative one is none.
class Descriptor
{
public:
    explicit Descriptor(int value = -1) : m_value(value) {}
    Descriptor(Descriptor&& other) noexcept : m_value(std::exchange(other.m_value, -1)) {}

    Descriptor& operator=(Descriptor other) noexcept
    {
        std::swap(m_value, other.m_value);
        return *this;
    }

    ~Descriptor()
    {
        if (*this)
            close(m_value);
    }

    int get() const { return m_value; }
    // The caller owns it now.
    int release() { return std::exchange(m_value, -1); }
    explicit operator bool() const { return m_value >= 0; }

private:
    int m_value;
};

} // namespace os
