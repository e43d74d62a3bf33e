#include <com/date.h>

#include <cmath>

namespace {

constexpr int kMillisecondsPerDay = 86'400'000;
constexpr int kFirstDay = -657'434; // 1 January 100
constexpr int kLastDay = 2'958'465; // 31 December 9999

QDate dayZero()
{
    return {1899, 12, 30};
}

} // namespace

std::optional<CalendarTime> CalendarFromDate(DATE date)
{
    if (!(date > kFirstDay - 1 && date < kLastDay + 1))
        return std::nullopt;

    const double wholeDays = std::trunc(date);
    const long milliseconds = std::lround(std::abs(date - wholeDays) * kMillisecondsPerDay);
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
