#pragma once

#include <zodar/tokens.h>

namespace KJSLint {

// Recycles objects instead of freeing them. `Deleter` must call giveBack().
template <class T, class Deleter>
class JSObjectPool
{
public:
    using Owner = std::unique_ptr<T, Deleter>;

    // The object that was given back last, as it was left; a new one when there is none.
    Owner take()
    {
        if (m_free.empty())
            return Owner(new T());
        Owner object(m_free.back().release());
        m_free.pop_back();
        return object;
    }

    // What take() hands out next, or null when it makes a new object.
    const T* next() const { return m_free.empty() ? nullptr : m_free.back().get(); }

    void giveBack(T* object) { m_free.emplace_back(object); }

    // Empties the list, from its back, so that take() hands its objects out in the list's order again.
    void giveBackAll(std::vector<Owner>& list)
    {
        m_free.reserve(m_free.size() + list.size());
        for (auto object = list.rbegin(); object != list.rend(); ++object)
            m_free.emplace_back(object->release());
        list.clear();
    }

private:
    std::vector<std::unique_ptr<T>> m_free;
};

// Every keystroke tokenizes a module again, and allocates no token for it. Its tokens keep their values:
// most get the same one again, which then costs no counting of references.
extern JSObjectPool<JSToken, TokenPoolDeleter> tokenPool;

} // namespace KJSLint
