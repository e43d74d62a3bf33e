#pragma once

// A DATE is what a local calendar and clock show. Between it and a script's Date, the offset from UTC is the
// one that was in force at that moment, as Date itself reckons it from V8's zone data: the C library and Qt
// may know other offsets for some zones and years, and Qt takes that of 1970 for earlier dates.

#include "v8_support.h"

#include <com/variant.h>

#include <optional>

class LocalTime
{
public:
    // The first that is made lends itself to the library's dates, through whichever realm is running then,
    // and the last that goes takes it back.
    LocalTime();
    ~LocalTime();
    LocalTime(const LocalTime&) = delete;
    LocalTime& operator=(const LocalTime&) = delete;

    // The time that the local clock showed at a moment, both in milliseconds: what a Date's getters show, as
    // if in UTC. Nothing for an invalid Date.
    std::optional<qint64> clockOf(v8::Isolate* isolate, double milliseconds);
    // Nothing for an invalid Date, and for one outside the years 100 to 9999.
    std::optional<DATE> dateOf(v8::Isolate* isolate, double milliseconds);
    // NaN for a DATE outside the years 100 to 9999. A time that the clock skips counts with the offset before
    // the change, one that it shows twice as the first, as in Date's constructor.
    double momentOf(v8::Isolate* isolate, DATE date);

private:
    double call(v8::Isolate* isolate, const v8::Global<v8::Function>& function, double argument);

    // In a context of their own, made when they are first needed: no macro reaches them, nor what macros do
    // to Date.
    v8::Global<v8::Context> m_context;
    v8::Global<v8::Function> m_toClock;
    v8::Global<v8::Function> m_fromClock;
};
