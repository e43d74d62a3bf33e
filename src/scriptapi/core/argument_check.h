#pragma once

#include <zodar/script_members.h>

// Whether the value is the marker that automation passes for an argument that was left out.
inline bool IsMissingMarker(const VARIANT& value)
{
    return (value.vt & VT_TYPEMASK) == VT_ERROR && !IsEngineKind(value.vt)
           && value.scode == DISP_E_PARAMNOTFOUND;
}

// Whether the value stands for an optional argument that was left out: the marker, undefined or null.
bool IsOmitted(const VARIANT& value);

// Whether the caller passed argument `index`. After the argument check, an optional argument that was left
// out before one that was given is the marker.
inline bool IsGiven(const JSApiArguments& arguments, int index)
{
    return index < arguments.count && !IsMissingMarker(arguments[index]);
}

// Converts the arguments in place to their parameters' types, in order. At the first one that does not fit,
// writes why into `error` and answers false. A member without parameters accepts anything.
//
// An optional argument that is undefined counts as left out, as in JavaScript: at the end the count drops
// below it, and before a given argument it becomes the marker. A required one stays as it is.
bool CheckArguments(const JSSignature& member, JSApiArguments& arguments, KJSVariant& error);
