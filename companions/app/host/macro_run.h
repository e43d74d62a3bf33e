#pragma once

#include <zodar/function.h>
#include <zodar/ide.h>

#include <QStringList>

#include <functional>
#include <optional>

struct MacroResult
{
    enum State {
        Done,
        Failed,       // it threw, was rejected, refused or stopped; the editor has heard what there is to say
        NeverSettles, // its promise is pending, and nothing is left that could settle it
    };

    State state = Failed;
    std::optional<QString> text; // of a value other than undefined
};

// Runs a macro to its end: until its promise is settled and no request is pending, or until `stop` answers
// true. The event loop runs meanwhile.
MacroResult RunMacroToEnd(IKJSIDE& ide, IKJSFunction& macro, const QStringList& arguments = {},
                          const std::function<bool()>& stop = {});
