#pragma once

#include <com/export.h>

#include <QString>

#include <cerrno>

namespace os {

// Why something failed: the system's reason, and the call that gave it.
struct SystemError
{
    int number = 0;
    const char* call = nullptr; // none where the reason was found without a call

    // errno, as the call just left it.
    static SystemError Last(const char* call) { return {errno, call}; }
    // As a user reads it, such as "Input/output error (fsync)".
    ZODAR_API QString Text() const;
};

} // namespace os
