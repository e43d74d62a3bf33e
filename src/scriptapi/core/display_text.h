#pragma once

#include <zodar/script_value.h>

// A value as the user is shown it: its whole text, zero units too, "true" or "false", and empty when it has
// no text.
inline QString DisplayText(KJSVariant value)
{
    if ((value.vt & ~VT_BYREF) == VT_BOOL)
        return value.ToBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.ToStringView().toString();
}
