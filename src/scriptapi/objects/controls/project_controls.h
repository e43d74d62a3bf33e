#pragma once

// Where a project's controls are.

#include <zodar/controls.h>
#include <zodar/module.h>
#include <zodar/project.h>

// Both in their collection's order, held.
std::vector<ComPtr<IKJSModuleDialog>> DialogsOf(IKJSProject& project);
std::vector<ComPtr<IKZybControlObject>> DocumentControlsOf(IKJSProject& project);
