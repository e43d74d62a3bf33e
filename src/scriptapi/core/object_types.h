#pragma once

// Finds the script type of an object from the object itself.

#include <zodar/script_call.h>

// False, with `type` untouched, for an object that is none of the library's.
bool WrapComObject(IUnknown* object, JSApiObject* type);
