#pragma once

#include <com/export.h>

namespace vrx {

// The text in the user's language, from the translators that the application has installed, or else the
// English one. `key` may be null. The result stays valid for the life of the process.
ZODAR_API const char16_t* kCachedTr(const char* context, const char* english, const char* key,
                                    int count = -1);

} // namespace vrx
