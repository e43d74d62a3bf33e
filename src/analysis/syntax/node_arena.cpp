#include "analysis/syntax/node_arena.h"

#include <algorithm>

namespace KJSLint {

void NodeArena::startChunk(std::size_t atLeast)
{
    constexpr std::size_t kChunkSize = 16 * 1024;

    if (m_chunksInUse == m_chunks.size())
        m_chunks.emplace_back();
    Chunk& chunk = m_chunks[m_chunksInUse++];
    // Only a very long list needs more; its chunk shrinks again, or long lists would swell one chunk after
    // another.
    if (const std::size_t size = std::max(atLeast, kChunkSize); chunk.size != size) {
        chunk.memory.reset(new std::byte[size]);
        chunk.size = size;
    }
    m_next = chunk.memory.get();
    m_left = chunk.size;
}

} // namespace KJSLint
