#pragma once

#include <zodar/tokens.h>

namespace KJSLint {

// Recycles objects instead of freeing them. `Deleter` must call giveBack().
template <class T, class Deleter>
class JSObjectPool
{
public:
    // The object that was given back last, as it was left; a new one when there is none.
    std::unique_ptr<T, Deleter> take()
    {
        if (m_free.empty())
            m_free.push_back(std::make_unique<T>());
        std::unique_ptr<T, Deleter> object(m_free.back().release());
        m_free.pop_back();
        return object;
    }

    void giveBack(T* object) { m_free.emplace_back(object); }

private:
    std::vector<std::unique_ptr<T>> m_free;
};

// Every keystroke tokenizes a module again, and allocates no token for it. Its tokens keep their values:
// most get the same one again, which then costs no counting of references.
extern JSObjectPool<JSToken, TokenPoolDeleter> tokenPool;

} // namespace KJSLint
