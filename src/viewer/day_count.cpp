/*
 * Converts between calendar dates and fractional day counts by measuring from one fixed day zero,
 * so 1900-01-01 is 2.
 */
#include "viewer/day_count.h"

#include <cmath>
#include <ctime>

namespace {
constexpr std::chrono::sys_days kDayZero{std::chrono::year{1899} / 12 / 30};
}

double LocalNowAsDayCount() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  const std::chrono::year_month_day date{std::chrono::year{tm.tm_year + 1900},
                                         std::chrono::month{static_cast<unsigned>(tm.tm_mon + 1)},
                                         std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
  // Whole seconds since midnight become the fraction: 18:00 gives 64800 / 86400.0 = 0.75.
  const int seconds = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  return DayCountOfDate(date) + seconds / 86400.0;
}

double DayCountOfDate(std::chrono::year_month_day date) {
  return static_cast<double>((std::chrono::sys_days{date} - kDayZero).count());
}

std::chrono::year_month_day DateOfDayCount(double dayCount) {
  // Rounding down keeps counts before day zero on their own date: -0.25 becomes day -1,
  // 1899-12-29.
  return std::chrono::year_month_day{kDayZero + std::chrono::days{static_cast<long long>(std::floor(dayCount))}};
}
