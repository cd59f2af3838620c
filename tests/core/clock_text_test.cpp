/*
 * Checks the clock texts of the quiz: FormatTime renders a TimeOfDay by a pattern with its AM and
 * PM designators, StartTimeText appends one blank, RemainingTimeText counts down from
 * TimeLimitSeconds, and ElapsedSecondsText and RightAligned pad numbers with blanks. Every test is
 * a table of cases run in one loop, and each streams the case name or input into the failure
 * message so a failing row names itself.
 */
#include "core/clock_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/number_format.h"

namespace kvizomat {
namespace {

TEST(ClockText, FormatTime)
{
    // Designators default to AM and PM. Three cases set locale texts to show that an all-upper
    // token upper-cases the designator, an all-lower one lower-cases it, and a mixed one such as
    // Ap keeps the locale's own case.
    struct Case {
        const char* name;
        TimeOfDay time;
        const char* pattern;
        const char* expected;
        const char* am = "AM";
        const char* pm = "PM";
    };
    // The table pins the pattern rules. h is 12-hour only when an unquoted designator token is
    // present, and H never is. t is dropped together with the blanks that separate it from its
    // neighbour. Quoted text is copied, with '' as one quote. A run longer than two splits, so hhh
    // at 9 o'clock gives 09 and then 9.
    const Case cases[] = {
        {"24-hour without leading zero", {9, 5, 7}, "H:mm:ss", "9:05:07"},
        {"24-hour afternoon", {21, 0, 59}, "H:mm:ss", "21:00:59"},
        {"24-hour with leading zero", {9, 5, 38}, "HH:mm:ss", "09:05:38"},
        {"midnight", {0, 0, 0}, "HH:mm:ss", "00:00:00"},
        {"h without designator is 24-hour", {21, 5, 0}, "h:mm:ss", "21:05:00"},
        {"h without designator at midnight", {0, 7, 0}, "h:mm:ss", "0:07:00"},
        {"12-hour midnight", {0, 0, 1}, "h:mm:ss AP", "12:00:01 AM"},
        {"12-hour morning", {9, 5, 37}, "h:mm:ss AP", "9:05:37 AM"},
        {"12-hour noon", {12, 0, 5}, "h:mm:ss AP", "12:00:05 PM"},
        {"12-hour evening, two digits", {21, 5, 37}, "hh:mm:ss A", "09:05:37 PM"},
        {"lower-case designator", {13, 4, 5}, "h:mm:ss ap", "1:04:05 pm"},
        {"designator case from the pattern", {1, 2, 3}, "h:mm:ss a", "1:02:03 a.m.", "A.M.", "P.M."},
        {"mixed-case token keeps locale case", {13, 2, 3}, "h:mm:ss Ap", "1:02:03 p.m.", "a.m.", "p.m."},
        {"H stays 24-hour beside a designator", {15, 0, 0}, "HH:mm AP", "15:00 PM"},
        {"designator in front", {9, 5, 37}, "AP h:mm:ss", "AM 9:05:37"},
        {"non-Latin designator", {15, 30, 0}, "AP h:mm", "午後 3:30", "午前", "午後"},
        {"time zone dropped with its blank", {9, 5, 38}, "HH:mm:ss t", "09:05:38"},
        {"time zone dropped with two blanks", {9, 5, 38}, "HH:mm:ss  t", "09:05:38"},
        {"time zone in front", {9, 5, 38}, "t HH:mm:ss", "09:05:38"},
        {"time zone before the designator", {9, 5, 38}, "h:mm:ss t AP", "9:05:38 AM"},
        {"quoted letters are text", {9, 5, 0}, "H 'h' mm 'min'", "9 h 05 min"},
        {"quote inside quotes", {9, 5, 0}, "'It''s' H", "It's 9"},
        {"two quotes outside quotes", {9, 5, 0}, "H''mm", "9'05"},
        {"unclosed quote runs to the end", {9, 5, 0}, "H 'ap", "9 ap"},
        {"quoted designator letter is not 12-hour", {21, 5, 0}, "h:mm 'a'", "21:05 a"},
        {"other separators copied", {9, 5, 7}, "H.mm.ss", "9.05.07"},
        {"longer runs split", {9, 5, 7}, "hhh", "099"},
        {"milliseconds are zero", {9, 5, 7}, "ss.zzz", "07.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTime(c.time, {c.pattern, c.am, c.pm}), c.expected) << c.name;
}

TEST(ClockText, StartTimeTextEndsWithOneBlank)
{
    EXPECT_EQ(StartTimeText({7, 8, 9}, {"H:mm:ss", "AM", "PM"}), "7:08:09 ");
    EXPECT_EQ(StartTimeText({19, 8, 9}, {"h:mm:ss AP", "AM", "PM"}), "7:08:09 PM ");
}

TEST(ClockText, RemainingTime)
{
    struct Case {
        std::int32_t elapsed;
        const char* text;
    };
    // Remaining is TimeLimitSeconds minus elapsed; elapsed 0 shows 15 min, so the limit is 900 s.
    // Minutes and seconds are each cut toward zero, keep the sign and are right-aligned in two
    // places. Elapsed 961 leaves -61, shown as -1 min -1 s. Elapsed 1500 leaves -600, whose -10
    // fills both places, so no blank is left after the colon.
    const Case cases[] = {
        {0, "Zbývající čas: 15 min  0 s"},    {1, "Zbývající čas: 14 min 59 s"},
        {60, "Zbývající čas: 14 min  0 s"},   {899, "Zbývající čas:  0 min  1 s"},
        {900, "Zbývající čas:  0 min  0 s"},  {901, "Zbývající čas:  0 min -1 s"},
        {960, "Zbývající čas: -1 min  0 s"},  {961, "Zbývající čas: -1 min -1 s"},
        {1500, "Zbývající čas:-10 min  0 s"}, {1559, "Zbývající čas:-10 min -59 s"},
        {-100, "Zbývající čas: 16 min 40 s"}, {60900, "Zbývající čas:-1000 min  0 s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemainingTimeText(TimeLimitSeconds - c.elapsed), c.text) << c.elapsed;
}

TEST(ClockText, ElapsedSecondsRightAlignedInFour)
{
    struct Case {
        std::int32_t elapsed;
        const char* text;
    };
    const Case cases[] = {{0, "   0"}, {1, "   1"}, {900, " 900"}, {9999, "9999"}, {10000, "10000"}, {-5, "  -5"}};
    for (const Case& c : cases)
        EXPECT_EQ(ElapsedSecondsText(c.elapsed), c.text) << c.elapsed;
}

TEST(ClockText, RightAlignedNeverCuts)
{
    struct Case {
        std::int64_t value;
        int width;
        const char* text;
    };
    // A width of zero or less, or one narrower than the number, gives the number whole. The int64
    // minimum, a value whose negation would overflow, is printed in full.
    const Case cases[] = {
        {7, 3, "  7"},    {-7, 3, " -7"},   {123, 2, "123"},   {-12, 2, "-12"},
        {0, 0, "0"},      {5, -1, "5"},     {std::numeric_limits<std::int64_t>::min(), 1, "-9223372036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RightAligned(c.value, c.width), c.text) << c.value << " in " << c.width;
}

}  // namespace
}  // namespace kvizomat
