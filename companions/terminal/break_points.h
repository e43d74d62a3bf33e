#pragma once

// Breakpoints as the user writes them, in the active project. Lines count from 1 there.

#include <zodar/debugger.h>
#include <zodar/ide.h>
#include <zodar/module.h>

#include <optional>

// "MODULE:LINE" for a line that counts from 0.
QString PlaceText(IKJSModuleBase& module, int line);

// All print one line when they fail.

// Takes "MODULE:LINE[:CONDITION]", and answers where the breakpoint came to stand. A line holds one
// breakpoint: a second is refused.
std::optional<QString> AddBreakPoint(IKJSIDE& ide, const QString& place);
// Takes "MODULE:LINE".
bool DeleteBreakPoint(IKJSIDE& ide, const QString& place);

// The breakpoints that are set before the script runs. The engine moves one from a line without code to the
// code after it, or from a closing brace up to the last statement, and the command moves one from a blank
// line as the engine would: either way, one that comes to a line that has one joins it, and pauses where
// either holds. Only two that are asked for the very same line are refused.
class PendingBreakPoints
{
public:
    bool add(IKJSIDE& ide, const QString& place);
    // Says, once for each, where one stands that pauses on another line than it was asked for.
    void sayWhereMoved(const KZybCallFrame& frame);

private:
    struct Request
    {
        ComPtr<IKJSModuleCode> module;
        int asked; // lines of the module, from 0
        int placed;
        std::optional<int> standing; // from the first pause on
        bool isTold = false;
    };

    std::vector<Request> m_requests;
    bool m_isPlaced = false;
};
