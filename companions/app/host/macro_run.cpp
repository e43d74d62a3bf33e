/*
 * Starts a macro, then turns the Qt event loop until its outcome is known, nothing is left to wait
 * for, or it is stopped.
 */
#include "host/macro_run.h"

#include <zodar/engine.h>

#include <QCoreApplication>

MacroResult RunMacroToEnd(IKJSIDE& ide, IKJSFunction& macro, const QStringList& arguments,
                          const std::function<bool()>& stop)
{
    // `texts` owns the strings and `values` only points at them, so both must last until Run()
    // returns.
    std::vector<UniqueBstr> texts;
    std::vector<VARIANT> values;
    for (const QString& argument : arguments) {
        VARIANT& value = values.emplace_back();
        value.vt = VT_BSTR;
        value.bstrVal = texts.emplace_back(MakeBstr(argument)).get();
    }

    IV8Engine* const engine = GetScriptEngine(ide);
    ScopedVariant result;
    ComPtr<IV8Outcome> outcome;
    if (!engine || FAILED(macro.Run(values.data(), arguments.size(), &result))
        || FAILED(engine->WatchResult(&result, outcome.put())))
        return {};

    const auto stopped = [&] { return ide.IsExecutionDisabled() || (stop && stop()); };
    // A fulfilled outcome still waits for the pending requests, while a rejected one ends the wait
    // at once. Each turn blocks until an event arrives, so `stop` is asked again only after one.
    while (engine->HasPendingRequests() && outcome->GetState() != OutcomeState::Rejected && !stopped())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    if (outcome->GetState() == OutcomeState::Pending && !stopped())
        return {MacroResult::NeverSettles};
    if (outcome->GetState() != OutcomeState::Fulfilled)
        return {};
    const UniqueBstr text(outcome->GetText());
    return {MacroResult::Done, text ? std::optional(BstrView(text.get()).toString()) : std::nullopt};
}
