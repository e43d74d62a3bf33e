#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace KJSLint {

// The memory of one parser's tree. It is handed out in order and taken back all at once, without running a
// destructor, and each parse uses that of the last one again.
class NodeArena
{
public:
    template <class T>
    T* allocate(std::size_t count = 1)
    {
        static_assert(alignof(T) <= kAlignment);
        const std::size_t size = (count * sizeof(T) + kAlignment - 1) / kAlignment * kAlignment;
        if (m_left < size)
            startChunk(size);
        m_left -= size;
        return reinterpret_cast<T*>(std::exchange(m_next, m_next + size));
    }

    void rewind() { m_chunksInUse = m_left = 0; }

private:
    static constexpr std::size_t kAlignment = alignof(void*);

    void startChunk(std::size_t atLeast);

    struct Chunk
    {
        std::unique_ptr<std::byte[]> memory; // left uninitialised: every node is constructed in it
        std::size_t size = 0;
    };

    std::vector<Chunk> m_chunks;
    std::size_t m_chunksInUse = 0;
    std::byte* m_next = nullptr;
    std::size_t m_left = 0;
};

// Puts a vector into an arena. Without an arena the vector must stay empty.
template <class T>
struct ArenaAllocator
{
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;

    ArenaAllocator() = default;
    ArenaAllocator(NodeArena& source) : arena(&source) {}

    T* allocate(std::size_t count) { return arena->allocate<T>(count); }
    void deallocate(T*, std::size_t) {}
    bool operator==(const ArenaAllocator&) const = default;

    NodeArena* arena = nullptr;
};

} // namespace KJSLint
