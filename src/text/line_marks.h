#pragma once

#include "text/text_store.h"

#include <zodar/breakpoint.h>

#include <utility>

// Lists a document's breakpoints and bookmarks, so that nobody has to walk the lines for them.
struct LineMarks
{
    KEnabledBreakPoints enabled;
    KDisabledBreakPoints disabled;
    KBookMarks bookMarks;
    bool linesCameOrWent = false; // since the line numbers were worked out

    // At once, for the next new line may get the same index.
    void forget(int line)
    {
        enabled.erase(line);
        disabled.erase(line);
        bookMarks.erase(line);
        linesCameOrWent = true;
    }

    void renumber(const KTextBlockMap& lines)
    {
        if (!std::exchange(linesCameOrWent, false))
            return;
        for (auto& [line, entry] : enabled)
            entry.line = lines.position(line, kLineField);
        for (auto& [line, entry] : disabled)
            entry.line = lines.position(line, kLineField);
        for (auto& [line, number] : bookMarks)
            number = lines.position(line, kLineField);
    }
};
