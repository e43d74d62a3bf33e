#pragma once

// Breakpoints and bookmarks: what a line can carry, and how a code document lists them.

#include <suite/wstring.h>

#include <cstdint>
#include <set>
#include <unordered_map>

enum class BreakPointStatus : std::int32_t { None = 0, Enabled = 1, Disabled = 2 };
enum class BookMarkStatus : std::int32_t { None = 0, Set = 1 };

// Where a breakpoint is asked for. The project turns the line of a module into that of the joined script and
// back; the debugger writes back where the engine placed it. Lines and columns count from 0.
struct V8LocationBreakPoint
{
    std::int32_t scriptId = 0;
    std::int32_t lineNumber = 0;
    std::int32_t columnNumber = 0;
    const char16_t* condition = nullptr; // the caller's; null for none
};

struct KBreakPointEntry
{
    // An empty id stands for a breakpoint that was set while the engine could not take it.
    std::set<nubo::vyx_wstring> engineIds;
    nubo::vyx_wstring condition;
    int line = 0;
};

struct KDisabledBreakPointEntry
{
    int line = 0;
    nubo::vyx_wstring condition;
};

// All three are keyed by block index. Lines count from 0.
using KEnabledBreakPoints = std::unordered_map<int, KBreakPointEntry>;
using KDisabledBreakPoints = std::unordered_map<int, KDisabledBreakPointEntry>;
using KBookMarks = std::unordered_map<int, int>;
