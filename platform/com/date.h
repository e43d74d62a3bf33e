#pragma once

#include <com/variant.h>

#include <QDate>
#include <QTime>

#include <optional>

// A DATE as a calendar and a clock show it. It belongs to no time zone.
struct CalendarTime
{
    QDate day;
    QTime time;
};

// Both give nothing outside the years 100 to 9999. The time is exact to the millisecond.
ZODAR_API std::optional<CalendarTime> CalendarFromDate(DATE date);
ZODAR_API std::optional<DATE> DateFromCalendar(QDate day, QTime time);

// A DATE's clock in milliseconds from 1 January 1970, 00:00 on that clock. A moment, counted from then in
// UTC, becomes such a time once the offset from UTC that was in force at it is added.
ZODAR_API std::optional<qint64> ClockFromDate(DATE date);
ZODAR_API std::optional<DATE> DateFromClock(qint64 milliseconds);
// The local clock's time of a moment, in milliseconds since 1970 UTC; nothing when it is not known.
using LocalClock = std::optional<qint64> (*)(qint64 milliseconds);
// The engine sets its own, so that every DATE agrees with what a script's Date shows, and clears it before it
// goes. Without one, or where it knows nothing, the offsets of the system's zone data serve.
ZODAR_API void SetLocalClock(LocalClock clock);
// The DATE that shows a moment, in milliseconds since 1970 UTC.
ZODAR_API std::optional<DATE> DateFromMoment(qint64 milliseconds);
