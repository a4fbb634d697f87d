// Date-times as day counts from 1899-12-30, the time of day as the fraction: the form in
// which the news checker keeps when it last looked.
#pragma once
#include <chrono>

// The local date and time now.
double LocalNowAsDayCount();
// Midnight of the date.
double DayCountOfDate(std::chrono::year_month_day date);
// The calendar date of the day count (its whole part).
std::chrono::year_month_day DateOfDayCount(double dayCount);
