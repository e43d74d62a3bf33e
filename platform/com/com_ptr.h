#pragma once

#include <com/unknown.h>

#include <concepts>
#include <utility>

// Owns one reference to a reference-counted object.
template <class T>
class ComPtr
{
public:
    ComPtr() = default;

    // Takes a reference of its own.
    ComPtr(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }

    ComPtr(const ComPtr& other) : ComPtr(other.m_object) {}
    ComPtr(ComPtr&& other) noexcept : m_object(other.detach()) {}

    template <std::derived_from<T> Derived>
    ComPtr(ComPtr<Derived> other) : m_object(other.detach())
    {}

    ~ComPtr() { reset(); }

    // The new object is in place before the old one is released, whatever that release sets off.
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    // Takes over a reference that the caller owns.
    [[nodiscard]] static ComPtr adopt(T* object)
    {
        ComPtr owner;
        owner.m_object = object;
        return owner;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // Hands the reference to the caller.
    [[nodiscard]] T* detach() { return std::exchange(m_object, nullptr); }

    void reset()
    {
        if (T* const object = detach())
            object->Release();
    }

    // For an out-parameter that delivers an owned reference.
    T** put()
    {
        reset();
        return &m_object;
    }

    friend bool operator==(const ComPtr& owner, const T* object) { return owner.m_object == object; }

private:
    T* m_object = nullptr;
};

// The object's `Interface`; null when the object is null or does not offer it.
template <class Interface, class Object>
ComPtr<Interface> Query(Object* object)
{
    void* found = nullptr;
    if (!object || FAILED(object->QueryInterface(Interface::kIid, &found)))
        return nullptr;
    return ComPtr<Interface>::adopt(static_cast<Interface*>(found));
}
