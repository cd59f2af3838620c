#pragma once

#include <cstdint>
#include <string>

namespace kvizomat {

inline constexpr std::int32_t TimeLimitSeconds = 900;

struct TimeOfDay {
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
};

// A time format in the pattern language of Qt's QLocale/QTime: h, hh, H, HH,
// m, mm, s, ss, AP/A (upper-case designator), ap/a (lower-case designator),
// text in single quotes ('' is a quote), any other character copied. Time-zone
// letters (t) are dropped with the blank before them. The designator texts
// are the locale's.
struct TimeFormat {
    std::string pattern = "H:mm:ss";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
};

std::string FormatTime(const TimeOfDay& time, const TimeFormat& format);

// The long time text followed by one blank.
std::string StartTimeText(const TimeOfDay& time, const TimeFormat& format);

// "Zbývající čas:", minutes right-aligned in 3, " min ", seconds
// right-aligned in 2, " s"; minutes truncate toward zero and seconds carry
// the sign of `remainingSeconds`.
std::string RemainingTimeText(std::int32_t remainingSeconds);

// Elapsed seconds right-aligned in 4 characters.
std::string ElapsedSecondsText(std::int32_t elapsedSeconds);

}  // namespace kvizomat
