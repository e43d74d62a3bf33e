#include "analysis/syntax/token_pool.h"

namespace KJSLint {

// Made with the library, so that it outlives the tokens in a host's own globals.
JSObjectPool<JSToken, TokenPoolDeleter> tokenPool;

void TokenPoolDeleter::operator()(JSToken* token) const
{
    if (!token)
        return;
    tokenPool.giveBack(token);
}

} // namespace KJSLint
