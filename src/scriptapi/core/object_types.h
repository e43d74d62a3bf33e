#pragma once

// Finds the script type of an object from the object itself.

#include <zodar/controls.h>

// False, with `type` untouched, for an object that is none of the library's.
bool WrapComObject(IUnknown* object, JSApiObject* type);

// False, with `type` untouched, for a null control and for a kind without a script type.
bool DescribeControl(IKZybControl* control, JSApiObject* type);
// ScriptType::PushButton for a kind without a script type.
int ControlTypeId(ControlKind kind);
