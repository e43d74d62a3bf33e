#pragma once

#include <zodar/member_table.h>

struct GlobalFunctionRow
{
    const char16_t* name;
    // Runs only after the arguments have passed the check against `params`, so the required ones are there.
    JSGlobalFunction handler;
    DeclaredType result;
    std::vector<ParamRow> params = {};
};

// The built-in global functions.
std::span<const GlobalFunctionRow> VbaGlobalFunctions();
void VbaGlobalDescriptors(IJSPropertyList* list);
