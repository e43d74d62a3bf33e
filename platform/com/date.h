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
