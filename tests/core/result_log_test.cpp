/*
 * Pins down the results-log helpers: each name line gets exactly one trailing blank, the results
 * file name joins the user and the score text with an underscore and turns separators and control
 * characters into underscores, and the file bytes are the log lines in Windows-1250, each ended
 * with CR LF.
 */
#include "core/result_log.h"

#include <gtest/gtest.h>

namespace kvizomat {
namespace {

TEST(ResultLog, NameLinesEndWithOneBlank)
{
    EXPECT_EQ(UserLogLine("zak"), "zak ");
    // An empty name still gives a single blank, so the line is never empty.
    EXPECT_EQ(UserLogLine(""), " ");
    EXPECT_EQ(ComputerLogLine("UCEBNA-07"), "UCEBNA-07 ");
    EXPECT_EQ(ComputerLogLine(""), " ");
}

TEST(ResultLog, ResultsFileName)
{
    struct Case {
        const char* name;
        std::string user;
        const char* scoreText;
        const char* fileName;
    };
    // Score text arrives already two characters wide, so a one-digit score keeps its leading blank
    // in the name. Dots survive, as in "..", while every slash, backslash, NUL and control
    // character, C1 included, becomes one '_'.
    const Case cases[] = {
        {"score below ten keeps its blank", "zak", " 9", "zak_ 9.dll"},
        {"score of two digits", "zak", "15", "zak_15.dll"},
        {"empty user", "", " 9", "_ 9.dll"},
        {"blank user", " ", " 0", " _ 0.dll"},
        {"Czech letters kept", "Jiří Čermák", "12", "Jiří Čermák_12.dll"},
        {"slash", "a/b", " 9", "a_b_ 9.dll"},
        {"path climbing", "../../etc", "10", ".._.._etc_10.dll"},
        {"backslash", "DOMAIN\\zak", " 3", "DOMAIN_zak_ 3.dll"},
        {"control characters", "a\tb\nc\x1F\x7F", " 1", "a_b_c___ 1.dll"},
        {"NUL", std::string("a\0b", 3), " 2", "a_b_ 2.dll"},
        // Found by fuzzing: C1 controls, two bytes each in UTF-8, went through.
        {"C1 controls", "a\u0085b\u009Bc\u00A0", " 4", "a_b_c\u00A0_ 4.dll"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultsFileName(c.user, c.scoreText), c.fileName) << c.name;
}

TEST(ResultLog, ResultsFileBytesAreWindows1250WithCrLf)
{
    struct Case {
        const char* name;
        std::vector<std::string> log;
        std::string bytes;
    };
    // Each entry becomes one CR LF line, and a CR or LF inside an entry becomes a blank, so one
    // entry never spans two lines. A character with no Windows-1250 byte becomes '?', and an empty
    // log gives no bytes at all.
    const Case cases[] = {
        {"empty log", {}, ""},
        {"one evaluation",
         {"15 min 0 s", " 9", "Jiří ", "počítač-07 "},
         "15 min 0 s\r\n 9\r\nJi\xF8\xED \r\npo\xE8\xEDta\xE8-07 \r\n"},
        {"two evaluations", {" 1 minut a 15 sekund", "15", " ", " ", "15 min 0 s", "15", " ", " "},
         " 1 minut a 15 sekund\r\n15\r\n \r\n \r\n15 min 0 s\r\n15\r\n \r\n \r\n"},
        {"character without a byte", {"Łódź 日"}, "\xA3\xF3\x64\x9F ?\r\n"},
        // Found by fuzzing: a name with a line break split its line in two.
        {"line break inside a line", {"15", "a\nb ", "c\r\nd\r "}, "15\r\na b \r\nc  d  \r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultsFileBytes(c.log), c.bytes) << c.name;
}

}  // namespace
}  // namespace kvizomat
