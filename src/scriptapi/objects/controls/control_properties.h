#pragma once

// How properties pass between script values and the controls library. The caller has decided that the
// object's type serves the member; one that no control can hold is refused here.

#include <zodar/controls.h>

HRESULT GetFormProperty(IKZybControl& control, ControlMember id, KJSVariant& result, JSApiObject* resultType,
                        KJSVariant& error);
HRESULT SetFormProperty(IKZybControl& control, ControlMember id, KJSVariant& value, KJSVariant& error);

// The same for the properties that are a text or a number, which are all that a font has.
HRESULT GetPlainProperty(IKZybProperties& object, ControlMember id, KJSVariant& result, KJSVariant& error);
HRESULT SetPlainProperty(IKZybProperties& object, ControlMember id, KJSVariant& value, KJSVariant& error);
