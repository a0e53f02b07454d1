/*
 * Converts between UTC milliseconds, day numbers counted from 1970-01-01 and strict YYYY-MM-DD
 * text. The clock test feeds the same functions from a replaceable time source. It formats today's
 * day number to see on which side of midnight a moment falls.
 */
#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "engine/platform/calendar_clock.h"
#include "engine/platform/calendar_date.h"
#include "engine/testing/harness.h"

namespace engine::platform {
namespace {

TEST(CalendarDate, FormatsAndParsesTheSameDay) {
  const struct {
    std::int64_t days;
    const char* text;
  } cases[] = {{0, "1970-01-01"},     {-1, "1969-12-31"},    {19792, "2024-03-10"},
               {19782, "2024-02-29"}, {11016, "2000-02-29"}, {2932896, "9999-12-31"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatIsoDate(c.days), c.text);
    EXPECT_EQ(ParseIsoDate(c.text), c.days) << c.text;
  }
}

TEST(CalendarDate, RefusesEverythingButAStrictRealDate) {
  for (const char* text : {"", "2024-3-10", "10/03/2024", "2024-02-30", "2023-02-29", "1900-02-29", "2024-13-01",
                           "2024-00-10", "2024-01-00", "2024-01-32", " 2024-01-01", "2024-01-01 ", "2024/01/01",
                           "+024-01-01", "NoDate", "２０２４-01-01"}) {
    EXPECT_EQ(ParseIsoDate(text), std::nullopt) << text;
  }
  // Day 2932896 is 9999-12-31, so this is the first day whose year no longer fits four digits.
  EXPECT_THROW(FormatIsoDate(UnixDaysFromCivil(10000, 1, 1)), ArgumentOutOfRange);
}

TEST(CalendarDate, DayNumbersRoundTowardThePast) {
  EXPECT_EQ(UnixDaysFromMillis(0), 0);
  EXPECT_EQ(UnixDaysFromMillis(86'399'999), 0);
  EXPECT_EQ(UnixDaysFromMillis(86'400'000), 1);
  // The division must floor: truncation toward zero would put -1 ms on day 0, the day after the
  // right one.
  EXPECT_EQ(UnixDaysFromMillis(-1), -1);
  EXPECT_EQ(UnixDaysFromMillis(-86'400'000), -1);
  EXPECT_EQ(UnixDaysFromMillis(-86'400'001), -2);
}

TEST(CalendarClock, UsesTheInjectedSourceAndFallsBackToTheSystemClock) {
  testing::Harness h;
  auto& clock = h.world().Get<CalendarClock>();
  std::int64_t now = 1710072000000;  // 2024-03-10T12:00:00Z
  clock.SetSource([&] { return now; });
  EXPECT_EQ(FormatIsoDate(clock.TodayUnixDays()), "2024-03-10");
  // Noon plus twelve hours is exactly midnight, which already counts as the next day.
  now += 12 * 3600'000;
  EXPECT_EQ(FormatIsoDate(clock.TodayUnixDays()), "2024-03-11");
  // An empty function removes the source. The two clock reads below happen at different moments,
  // hence the tolerance of 60 seconds.
  clock.SetSource({});
  const std::int64_t system = CalendarClock::SystemNowUnixMillis();
  EXPECT_NEAR(static_cast<double>(clock.NowUnixMillis()), static_cast<double>(system), 60'000.0);
  EXPECT_GT(system, 1'700'000'000'000);  // after November 2023
}

}  // namespace
}  // namespace engine::platform
