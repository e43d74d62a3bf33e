#include "support/printers.h"

#include <com/date.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <time.h>

namespace {

class InZone
{
public:
    explicit InZone(const char* zone) { set(zone); }
    ~InZone() { set(m_previous ? m_previous->c_str() : nullptr); }

private:
    static void set(const char* zone)
    {
        zone ? setenv("TZ", zone, 1) : unsetenv("TZ");
        tzset();
    }

    const std::optional<std::string> m_previous =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

} // namespace

TEST(LocalDate, CountsItsClockOnBothSidesOf1970)
{
    const std::pair<qint64, std::optional<DATE>> cases[] = {
        {0, DateFromCalendar({1970, 1, 1}, {0, 0})},
        {-1, DateFromCalendar({1969, 12, 31}, {23, 59, 59, 999})},
        {-2'209'161'600'000, 0.0},
        {-2'209'161'599'000, DateFromCalendar({1899, 12, 30}, {0, 0, 1})},
        {-59'011'459'200'000, DateFromCalendar({100, 1, 1}, {0, 0})},
        {-59'011'459'200'001, std::nullopt},
        {253'402'300'799'999, DateFromCalendar({9999, 12, 31}, {23, 59, 59, 999})},
        {253'402'300'800'000, std::nullopt},
    };
    for (const auto& [clock, date] : cases) {
        EXPECT_EQ(DateFromClock(clock), date) << clock;
        if (date) {
            EXPECT_EQ(ClockFromDate(*date), clock) << clock;
        }
    }
}

// Without an engine, a moment takes the system's offset for that moment, not today's.
TEST(LocalDate, TakesTheOffsetInForceAtItsMoment)
{
    const InZone moscow("Europe/Moscow");
    // 1905-06-15 and 2024-07-01, 10:00 UTC: Moscow kept +2:30:17, and keeps +3.
    EXPECT_EQ(DateFromMoment(-2'036'930'400'000), DateFromCalendar({1905, 6, 15}, {12, 30, 17}));
    EXPECT_EQ(DateFromMoment(1'719'828'000'000), DateFromCalendar({2024, 7, 1}, {13, 0}));
}
