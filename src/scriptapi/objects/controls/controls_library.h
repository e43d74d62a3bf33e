#pragma once

// The one loader of the controls library. Once loaded it stays; while it is missing, every use tries again.

#include <zodar/controls.h>

// An entry point that the library does not export is null.
struct ControlsLibrary
{
    decltype(&CreateFormData) createFormData;
    decltype(&CreateCtrlApi) createCtrlApi;
    decltype(&PropertyId2UIString) propertyName;
};

// Null when it cannot be loaded.
const ControlsLibrary* LoadControlsLibrary();

// A new script side for a control; null when the library cannot make one.
ComPtr<IKZybControlsApi> CreateAttachedApi(IKZybControlObject& control);
