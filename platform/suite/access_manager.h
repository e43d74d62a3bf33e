#pragma once

#include <com/export.h>

#include <cstdint>

namespace nubo {

enum class AccessType : std::int32_t { Read = 0, Write = 1, ReadWrite = 2 };

struct IAccessManager
{
    // Whether this process may use the path. The two flags are for a system that can ask the user for more
    // rights; here the file's permissions are the whole answer.
    virtual bool StartAccess(const char16_t* path, bool requestIfNoPermission, AccessType type,
                             bool showRequestFailedTip) = 0;

protected:
    ~IAccessManager() = default;
};

// Lent.
ZODAR_API IAccessManager* GetAccessManager();

} // namespace nubo
