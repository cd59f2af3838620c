/*
 * Turns a time of day into text by walking a time pattern in Qt's pattern language, and builds the
 * countdown and elapsed-time texts. FormatTime reads the pattern once from left to right. Quoted
 * runs go through QuotedText. Every other character is taken together with its run length from
 * RepeatCount and rendered according to its letter. HasDesignator is checked before the walk,
 * because an a or A anywhere outside quotes switches every h to the twelve-hour form.
 * StartTimeText wraps FormatTime, and the countdown and elapsed texts use RightAligned.
 */
#include "core/clock_text.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "core/number_format.h"

namespace kvizomat {
namespace {

// Reads a quoted text starting at the quote at `i`, as Qt does: '' outside
// quotes is one quote, '' inside is one quote, a missing closing quote runs to
// the end.
std::string QuotedText(std::string_view pattern, std::size_t& i)
{
    // Steps past the opening quote; on return, i stands just past the closing quote or at the
    // pattern's end.
    ++i;
    if (i == pattern.size())
        return {};
    // A quote right after the opening one is the escaped quote outside text: the pattern "''"
    // yields one quote and i ends 2 further on.
    if (pattern[i] == '\'') {
        ++i;
        return "'";
    }
    std::string text;
    while (i < pattern.size()) {
        if (pattern[i] == '\'') {
            // Inside quoted text a doubled quote is one quote, so "'o''clock'" gives "o'clock".
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                text.push_back('\'');
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        text.push_back(pattern[i++]);
    }
    return text;
}

// Quoted text is skipped, so a letter a inside quotes (as in "'at'") does not switch to
// twelve-hour form.
bool HasDesignator(std::string_view pattern)
{
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '\'') {
            QuotedText(pattern, i);
            continue;
        }
        if (pattern[i] == 'a' || pattern[i] == 'A')
            return true;
        ++i;
    }
    return false;
}

// Length of the run of the character at i, at least 1.
std::size_t RepeatCount(std::string_view pattern, std::size_t i)
{
    std::size_t count = 1;
    while (i + count < pattern.size() && pattern[i + count] == pattern[i])
        ++count;
    return count;
}

void AppendNumber(std::string& text, int value, std::size_t digits)
{
    // Only 0..9 get a leading zero, and only for a two-letter run.
    if (digits == 2 && value >= 0 && value < 10)
        text.push_back('0');
    text += std::to_string(value);
}

// Only ASCII letters change case: the designators that need it are Latin.
std::string WithCase(std::string text, bool upper)
{
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string FormatTime(const TimeOfDay& time, const TimeFormat& format)
{
    const std::string_view pattern = format.pattern;
    // Computed before the walk because the designator usually follows the hour.
    const bool twelveHour = HasDesignator(pattern);
    std::string text;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            text += QuotedText(pattern, i);
            continue;
        }
        std::size_t repeat = RepeatCount(pattern, i);
        switch (c) {
        case 'h': {
            // Longer runs split. With "hhh" and hour 9, the first two letters give "09" and the
            // third starts a new run that gives "9".
            repeat = std::min<std::size_t>(repeat, 2);
            int hour = time.hour;
            if (twelveHour) {
                // Hour 13 becomes 1, hour 0 becomes 12, hour 12 stays 12.
                if (hour > 12)
                    hour -= 12;
                else if (hour == 0)
                    hour = 12;
            }
            AppendNumber(text, hour, repeat);
            break;
        }
        case 'H':
            repeat = std::min<std::size_t>(repeat, 2);
            AppendNumber(text, time.hour, repeat);
            break;
        case 'm':
            repeat = std::min<std::size_t>(repeat, 2);
            AppendNumber(text, time.minute, repeat);
            break;
        case 's':
            repeat = std::min<std::size_t>(repeat, 2);
            AppendNumber(text, time.second, repeat);
            break;
        case 'z':
            // Whole seconds only: the fraction is always zero.
            repeat = repeat >= 3 ? 3 : 1;
            text += repeat == 3 ? "000" : "0";
            break;
        case 'a':
        case 'A': {
            const std::string& designator = time.hour < 12 ? format.amDesignator : format.pmDesignator;
            // "AP" and "ap" consume two letters. A lone a or A consumes one.
            const bool withP = i + 1 < pattern.size() && (pattern[i + 1] == 'p' || pattern[i + 1] == 'P');
            repeat = withP ? 2 : 1;
            // "AP" and "A" give the designator in upper case, "ap" and "a" in lower case.
            if (!withP || (c == 'A') == (pattern[i + 1] == 'P'))
                text += WithCase(designator, c == 'A');
            else
                text += designator;  // "Ap" and "aP" keep the locale's own case
            break;
        }
        case 't': {
            // No time zone in the start time: the zone goes, and so do the
            // blanks that separated it (before it, or after it at the start).
            const bool atStart = text.empty();
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            // With the zone first, as in "t HH:mm", the blanks after it are consumed too. With the
            // zone last, the trailing blanks already written are removed.
            if (atStart)
                while (i + repeat < pattern.size() && pattern[i + repeat] == ' ')
                    ++repeat;
            break;
        }
        default:
            // Any other run is copied literally.
            text.append(pattern.substr(i, repeat));
            break;
        }
        i += repeat;
    }
    return text;
}

std::string StartTimeText(const TimeOfDay& time, const TimeFormat& format)
{
    return FormatTime(time, format) + ' ';
}

std::string RemainingTimeText(std::int32_t remainingSeconds)
{
    // Division truncates toward zero: -75 gives minutes -1 and seconds -15.
    const std::int32_t minutes = remainingSeconds / 60;
    const std::int32_t seconds = remainingSeconds - 60 * minutes;
    return "Zbývající čas:" + RightAligned(minutes, 3) + " min " + RightAligned(seconds, 2) + " s";
}

std::string ElapsedSecondsText(std::int32_t elapsedSeconds)
{
    return RightAligned(elapsedSeconds, 4);
}

}  // namespace kvizomat
