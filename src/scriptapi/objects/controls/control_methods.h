#pragma once

#include <zodar/controls.h>

// Calls a method of a form or of a control. The caller has decided that the object's type has it.
HRESULT ExecuteFormMethod(IKZybControl& control, ControlMember id, JSApiArguments& arguments,
                          KJSVariant& result, JSApiObject* resultType, KJSVariant& error);
