#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// An array that grows in chunks of a fixed size, so that growing never moves more than one chunk: a long
// array grows as cheaply as a short one. Only the first chunk grows by doubling, which keeps a short array
// small. An element is found in constant time: in the first chunk at once, and further on with one look-up
// in the table of chunks. The first chunk holds most arrays whole, and a tree that walks it pays for one
// load a step.
template <class T>
class ChunkedArray
{
public:
    ChunkedArray() = default;
    ChunkedArray(const ChunkedArray&) = delete;
    ChunkedArray& operator=(const ChunkedArray&) = delete;
    ~ChunkedArray() { clear(); }

    std::size_t size() const { return m_size; }

    T& operator[](std::size_t index)
    {
        return index < kChunk ? m_first[index] : m_chunks[index >> kChunkBits][index & kInChunk];
    }
    const T& operator[](std::size_t index) const
    {
        return index < kChunk ? m_first[index] : m_chunks[index >> kChunkBits][index & kInChunk];
    }

    T& emplace_back()
    {
        if (m_size == m_capacity)
            grow();
        T* const element = new (&(*this)[m_size]) T();
        ++m_size;
        return *element;
    }

    void clear()
    {
        for (std::size_t index = m_size; index-- > 0;)
            (*this)[index].~T();
        for (T* const chunk : m_chunks)
            ::operator delete(chunk);
        m_chunks.clear();
        m_first = nullptr;
        m_size = m_capacity = 0;
    }

private:
    static constexpr int kChunkBits = 16;
    static constexpr std::size_t kChunk = std::size_t{1} << kChunkBits;
    static constexpr std::size_t kInChunk = kChunk - 1;
    static constexpr std::size_t kFirstCapacity = 64;

    static T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T))); }

    void grow()
    {
        if (m_capacity >= kChunk) {
            m_chunks.push_back(allocate(kChunk));
            m_capacity += kChunk;
            return;
        }
        // The first chunk is the only one, and moves to twice its room.
        const std::size_t capacity = m_capacity == 0 ? kFirstCapacity : 2 * m_capacity;
        T* const moved = allocate(capacity);
        if (!m_chunks.empty()) {
            T* const old = m_chunks.front();
            for (std::size_t index = 0; index < m_size; ++index) {
                new (moved + index) T(std::move(old[index]));
                old[index].~T();
            }
            ::operator delete(old);
            m_chunks.front() = moved;
        } else {
            m_chunks.push_back(moved);
        }
        m_first = moved;
        m_capacity = capacity;
    }

    std::vector<T*> m_chunks;
    T* m_first = nullptr; // m_chunks.front()
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
