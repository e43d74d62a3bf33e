#include "local_time.h"

#include "realm.h"

#include <com/date.h>

#include <cmath>

namespace {

// Milliseconds on the local clock from those since 1970 UTC, and back. The clock's time is given as the UTC
// time that shows the same numbers. Date.UTC() and the constructor would take the years 0 to 99 for 1900 to
// 1999, and getTimezoneOffset() drops the seconds of an offset.
constexpr char kFunctions[] = R"(
    [time => {
         const shown = new Date(time), clock = new Date(0);
         clock.setUTCFullYear(shown.getFullYear(), shown.getMonth(), shown.getDate());
         return clock.setUTCHours(shown.getHours(), shown.getMinutes(), shown.getSeconds(),
                                  shown.getMilliseconds());
     },
     clock => {
         const shown = new Date(clock), time = new Date(0);
         time.setFullYear(shown.getUTCFullYear(), shown.getUTCMonth(), shown.getUTCDate());
         return time.setHours(shown.getUTCHours(), shown.getUTCMinutes(), shown.getUTCSeconds(),
                              shown.getUTCMilliseconds());
     }])";

int lenders = 0;

// For a DATE that the library makes in a call from a script.
std::optional<qint64> runningClock(qint64 milliseconds)
{
    v8::Isolate* const isolate = v8::Isolate::TryGetCurrent();
    Realm* const realm = isolate && isolate->InContext() ? Realm::current(isolate) : nullptr;
    if (!realm)
        return std::nullopt;
    // No exception may pass into the library; a stopping script has no more use for the date.
    try {
        return realm->runtime().localTime().clockOf(isolate, static_cast<double>(milliseconds));
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

LocalTime::LocalTime()
{
    if (lenders++ == 0)
        SetLocalClock(runningClock);
}

LocalTime::~LocalTime()
{
    if (--lenders == 0)
        SetLocalClock(nullptr);
}

std::optional<qint64> LocalTime::clockOf(v8::Isolate* isolate, double milliseconds)
{
    if (!std::isfinite(milliseconds))
        return std::nullopt;
    const double clock = call(isolate, m_toClock, milliseconds);
    return std::isfinite(clock) ? std::optional(static_cast<qint64>(clock)) : std::nullopt;
}

std::optional<DATE> LocalTime::dateOf(v8::Isolate* isolate, double milliseconds)
{
    const std::optional<qint64> clock = clockOf(isolate, milliseconds);
    return clock ? DateFromClock(*clock) : std::nullopt;
}

double LocalTime::momentOf(v8::Isolate* isolate, DATE date)
{
    const std::optional<qint64> clock = ClockFromDate(date);
    return clock ? call(isolate, m_fromClock, static_cast<double>(*clock)) : NAN;
}

double LocalTime::call(v8::Isolate* isolate, const v8::Global<v8::Function>& function, double argument)
{
    const v8::HandleScope handles(isolate);
    if (m_context.IsEmpty()) {
        const v8::Local<v8::Context> context = v8::Context::New(isolate);
        const v8::Context::Scope entered(context);
        const v8::Local<v8::Value> functions =
            Check(Check(v8::Script::Compile(context, ToV8(isolate, QString::fromLatin1(kFunctions))))
                      ->Run(context));
        const v8::Local<v8::Object> pair = functions.As<v8::Object>();
        m_toClock.Reset(isolate, Check(pair->Get(context, 0)).As<v8::Function>());
        m_fromClock.Reset(isolate, Check(pair->Get(context, 1)).As<v8::Function>());
        m_context.Reset(isolate, context);
    }

    const v8::Local<v8::Context> context = m_context.Get(isolate);
    const v8::Context::Scope entered(context);
    v8::Local<v8::Value> argumentValue = v8::Number::New(isolate, argument);
    const v8::Local<v8::Value> result =
        Check(function.Get(isolate)->Call(context, v8::Undefined(isolate), 1, &argumentValue));
    return result->NumberValue(context).FromMaybe(NAN);
}
