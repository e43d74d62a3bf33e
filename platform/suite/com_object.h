#pragma once

#include <com/com_ptr.h>

#include <atomic>
#include <cstddef>

// The live-object counter: how many nubo::KComObject exist in the process. Each returns the new count.
ZODAR_API int IncrementObjectCount();
ZODAR_API int DecrementObjectCount();
ZODAR_API int LiveObjectCount();

// The allocator of reference-counted objects. Memory goes back with the size it was taken with.
ZODAR_API void* _XFastAllocate(std::size_t size);
ZODAR_API void _XFastDeallocate(void* memory, std::size_t size);

namespace nubo {

// An object's count while it is being destroyed, so that references taken and dropped meanwhile cannot
// bring it to zero a second time.
inline constexpr std::uint32_t kDestroyingCount = 0x7FFFFFFF;

struct KMultiThreadModel
{
    using Count = std::atomic<std::uint32_t>;
};

// Makes a class that implements interfaces creatable, by adding the reference count. The class may have
// two hooks, public or protected, that run while the object is whole: FinalConstruct() after its
// constructor and FinalRelease() before its destructor.
template <class T, class ThreadModel = KMultiThreadModel, bool kCounted = true>
class KComObject final : public T
{
public:
    template <class... Arguments>
    [[nodiscard]] static ComPtr<T> Create(Arguments&&... arguments)
    {
        auto* const object = new KComObject(std::in_place, std::forward<Arguments>(arguments)...);
        ComPtr<T> owner = ComPtr<T>::adopt(object);
        object->finalConstruct();
        return owner;
    }

    std::uint32_t AddRef() override { return ++m_count; }

    std::uint32_t Release() override
    {
        if (const std::uint32_t count = --m_count; count != 0)
            return count;

        m_count = kDestroyingCount;
        if constexpr (requires { this->FinalRelease(); })
            this->FinalRelease();
        // Whoever heard of the end may have taken a reference and kept it.
        if (m_count > kDestroyingCount)
            return m_count -= kDestroyingCount;
        delete this;
        return 0;
    }

private:
    template <class... Arguments>
    explicit KComObject(std::in_place_t, Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...)
    {
        if constexpr (kCounted)
            IncrementObjectCount();
    }

    ~KComObject() // NOLINT(modernize-use-override): T's destructor need not be virtual
    {
        if constexpr (kCounted)
            DecrementObjectCount();
    }

    void finalConstruct()
    {
        if constexpr (requires { this->FinalConstruct(); })
            this->FinalConstruct();
    }

    static void* operator new(std::size_t size) { return _XFastAllocate(size); }
    static void operator delete(void* memory, std::size_t size) { _XFastDeallocate(memory, size); }

    typename ThreadModel::Count m_count{1};
};

// The same for an object that the live-object counter leaves out.
template <class T, class ThreadModel = KMultiThreadModel>
using KComObjectNoLock = KComObject<T, ThreadModel, false>;

} // namespace nubo
