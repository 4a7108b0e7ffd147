/*
 * Converts between civil dates and 100 ns ticks counted from 0001-01-01, and reads the system
 * clock in that form. Both directions work on 400-year eras of 146097 days with years that start
 * in March, so the leap day falls at the end of a year.
 */
#include "engine/core/LocalClock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
// Days from 0001-01-01 to the civil date (Howard Hinnant's days_from_civil, shifted).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 May gives (153 * 2 + 2) / 5 = 61, the days of March and April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 2000-03-01, era is 5 and doe is 0, which gives 730485 - 719468 = 11017 days after
  // 1970-01-01.
  const std::int64_t fromEpoch1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
  return fromEpoch1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}
}  // namespace

std::int64_t TicksFromDate(int year, int month, int day, int hour, int minute, int second) {
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return secs * LocalClock::kTicksPerSecond;
}

CivilTime DateFromTicks(std::int64_t ticks) {
  // Expects ticks of 0 or more, since these divisions round toward zero, not down.
  std::int64_t secs = ticks / LocalClock::kTicksPerSecond;
  std::int64_t days = secs / 86400;
  std::int64_t rem = secs % 86400;
  CivilTime t{};
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  t.dayOfWeek = static_cast<int>((days + 1) % 7);  // 0001-01-01 was a Monday
  // civil_from_days on days since 1970.
  std::int64_t z = days - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months since March: day 61 gives 307 / 153 = 2, so May.
  const unsigned mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (t.month <= 2));
  return t;
}

std::int64_t SystemLocalClock::NowTicks() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t tt = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&tt, &local);
  // The calendar fields stop at whole seconds; the remainder is added below as 100 ns ticks.
  const auto sub = duration_cast<nanoseconds>(now.time_since_epoch()) % seconds(1);
  return TicksFromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, local.tm_sec) +
         sub.count() / 100;
}

}  // namespace engine
