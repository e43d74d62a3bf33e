#pragma once

// A code module read from a file does not hold the file's header line, so the file's lines after the header
// are one further down than the module's. A host that reads modules from files keeps this on each such
// module, and every place that the user reads or gives, such as "MODULE:LINE", counts the file's lines. Lines
// count from 0 here.

#include <zodar/module.h>

// Kept on the module as the filter of kFilterKey. It hears notifications and lets them pass.
struct IKModuleFileLines : IKNotifyFilter
{
    static constexpr IID kIid{"7B1E5C2A-94D3-4F68-A0E7-2C5D8B3F6E19"};
    static constexpr int kFilterKey = 8;

    // The file's line that holds the module's line.
    virtual int FileLine(int moduleLine) = 0;
    // The module's line that the file's line holds; -1 for the header line.
    virtual int ModuleLine(int fileLine) = 0;
};

inline IKModuleFileLines* FindModuleFileLines(IKJSModuleBase& module)
{
    // The module holds the filter.
    return Query<IKModuleFileLines>(module.GetFilter(IKModuleFileLines::kFilterKey)).get();
}

// A module that came from no file has its own lines.
inline int FileLineOf(IKJSModuleBase& module, int moduleLine)
{
    IKModuleFileLines* const lines = FindModuleFileLines(module);
    return lines ? lines->FileLine(moduleLine) : moduleLine;
}

inline int ModuleLineOf(IKJSModuleBase& module, int fileLine)
{
    IKModuleFileLines* const lines = FindModuleFileLines(module);
    return lines ? lines->ModuleLine(fileLine) : fileLine;
}
