#include "analysis/syntax/ast_node.h"

#include <sanitizer/asan_interface.h>

#include <memory_resource>

namespace KJSLint {
namespace {

// A large tree is a million small objects. On the general heap each parse would scatter them further; here
// neighbours in the text stay neighbours in memory. Made with the library, like the pool of tokens.
std::pmr::unsynchronized_pool_resource nodeMemory;

} // namespace

void* AstNode::operator new(std::size_t size)
{
    void* const memory = nodeMemory.allocate(size, alignof(AstNode));
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
    return memory;
}

void AstNode::operator delete(void* memory, std::size_t size)
{
    ASAN_POISON_MEMORY_REGION(memory, size);
    nodeMemory.deallocate(memory, size, alignof(AstNode));
}

} // namespace KJSLint
