/*
 * Converts a DATE, a count of days whose fraction is the time of day, to and from calendar fields,
 * clock milliseconds and UTC moments. Every path passes through CalendarFromDate or
 * DateFromCalendar, so these two set the accepted range. The shared state is the clock hook, which
 * DateFromMoment asks before it turns to the system's zone data.
 */
#include <com/date.h>

#include <atomic>
#include <cmath>

#include <time.h>

namespace {

constexpr int kMillisecondsPerDay = 86'400'000;
constexpr int kFirstDay = -657'434; // 1 January 100
constexpr int kLastDay = 2'958'465; // 31 December 9999

QDate dayZero()
{
    return {1899, 12, 30};
}

std::atomic<LocalClock> engineClock = nullptr;

QDate clockStart()
{
    return {1970, 1, 1};
}

} // namespace

std::optional<CalendarTime> CalendarFromDate(DATE date)
{
    // Written as a negated test so that NaN is refused too. The lower limit lies a day early
    // because -657434.75 is still the first day, at 18:00.
    if (!(date > kFirstDay - 1 && date < kLastDay + 1))
        return std::nullopt;

    // The fraction counts forward from midnight even below zero: -1.25 is day -1, 29 December
    // 1899, at 06:00.
    const double wholeDays = std::trunc(date);
    const long milliseconds = std::lround(std::abs(date - wholeDays) * kMillisecondsPerDay);
    // A fraction may round up to a whole day. The division then carries it into the next day,
    // which can pass the last one.
    const qint64 days = static_cast<qint64>(wholeDays) + milliseconds / kMillisecondsPerDay;
    if (days > kLastDay)
        return std::nullopt;
    return CalendarTime{dayZero().addDays(days), QTime::fromMSecsSinceStartOfDay(
                                                     static_cast<int>(milliseconds % kMillisecondsPerDay))};
}

std::optional<DATE> DateFromCalendar(QDate day, QTime time)
{
    const qint64 days = dayZero().daysTo(day);
    if (!day.isValid() || !time.isValid() || days < kFirstDay || days > kLastDay)
        return std::nullopt;

    const double fraction = static_cast<double>(time.msecsSinceStartOfDay()) / kMillisecondsPerDay;
    return static_cast<double>(days) + (days < 0 ? -fraction : fraction);
}

std::optional<qint64> ClockFromDate(DATE date)
{
    const std::optional<CalendarTime> calendar = CalendarFromDate(date);
    if (!calendar)
        return std::nullopt;
    return clockStart().daysTo(calendar->day) * kMillisecondsPerDay + calendar->time.msecsSinceStartOfDay();
}

std::optional<DATE> DateFromClock(qint64 milliseconds)
{
    // Rounds down, as plain division goes towards zero: -1 becomes day -1 with 86,399,999
    // milliseconds left, and `rest` is never negative.
    const qint64 days = milliseconds / kMillisecondsPerDay - (milliseconds % kMillisecondsPerDay < 0 ? 1 : 0);
    const int rest = static_cast<int>(milliseconds - days * kMillisecondsPerDay);
    return DateFromCalendar(clockStart().addDays(days), QTime::fromMSecsSinceStartOfDay(rest));
}

void SetLocalClock(LocalClock clock)
{
    engineClock = clock;
}

std::optional<DATE> DateFromMoment(qint64 milliseconds)
{
    // Loads the hook once, so that the pointer tested is the pointer called.
    if (const LocalClock clock = engineClock) {
        if (const std::optional<qint64> shown = clock(milliseconds))
            return DateFromClock(*shown);
    }

    constexpr qint64 kMillisecondsPerSecond = 1000;
    const qint64 seconds =
        milliseconds / kMillisecondsPerSecond - (milliseconds % kMillisecondsPerSecond < 0 ? 1 : 0);
    const auto moment = static_cast<time_t>(seconds);
    struct tm local = {};
    if (!localtime_r(&moment, &local))
        return std::nullopt;
    return DateFromClock(milliseconds + static_cast<qint64>(local.tm_gmtoff) * kMillisecondsPerSecond);
}
