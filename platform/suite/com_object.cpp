#include <suite/com_object.h>

#include <new>

namespace {

std::atomic<int> liveObjects = 0;

} // namespace

int IncrementObjectCount()
{
    return ++liveObjects;
}

int DecrementObjectCount()
{
    return --liveObjects;
}

int LiveObjectCount()
{
    return liveObjects;
}

// The system's allocator is fast for small blocks, and the sanitizers can see into it.
void* _XFastAllocate(std::size_t size)
{
    return ::operator new(size);
}

void _XFastDeallocate(void* memory, std::size_t)
{
    ::operator delete(memory);
}
