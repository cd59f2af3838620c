/*
 * Tests the core reading of pupils' results files: parsing one file's bytes into records or an
 * error reason, turning duration texts back into seconds, summarising a class, writing the CSV and
 * scanning folders. Pure-function tests feed byte strings straight in. The folder tests build a
 * private temporary tree per test through the fixture and remove it afterwards. The CSV test pins
 * the time zone before formatting, so its expected bytes stay exact.
 */
#include "core/class_results.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/evaluation.h"
#include "core/result_log.h"

namespace kvizomat {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Index and count default to record 1 of 1, the shape of a file that holds a single record.
ResultRecord Record(std::string user, std::string computer, int score, int seconds, int index = 1, int count = 1)
{
    return {std::move(user), std::move(computer), score, seconds, index, count};
}

TEST(ResultsFile, GoodFilesAsTheProgramWritesThem)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ResultRecord> records;
    };
    // Each record is four CR LF lines: duration, a two-character score, the pupil's name and the
    // computer's name, each name ending in a space. One trailing space is dropped, so "c  " parses
    // as "c ". The byte in "nov\xE1k" comes back as the UTF-8 "novák", and eight lines give
    // records 1 of 2 and 2 of 2.
    const Case cases[] = {
        {"one evaluation", ResultsFileBytes({"14 minut a 59 sekund", " 9", "zak ", "ucebna-01 "}),
         {Record("zak", "ucebna-01", 9, 899)}},
        {"ended by the clock", "15 min 0 s\r\n15\r\nnov\xE1k \r\npc \r\n", {Record("novák", "pc", 15, 900)}},
        {"empty names", " 0 minut a  0 sekund\r\n 0\r\n \r\n \r\n", {Record("", "", 0, 0)}},
        {"two records after a failed write (eight lines)",
         " 1 minut a 15 sekund\r\n12\r\nzak \r\npc \r\n15 min 0 s\r\n13\r\nzak \r\npc \r\n",
         {Record("zak", "pc", 12, 75, 1, 2), Record("zak", "pc", 13, 900, 2, 2)}},
        {"ten minutes", "10 minut a  0 sekund\r\n 7\r\na b \r\nc  \r\n", {Record("a b", "c ", 7, 600)}},
    };
    for (const Case& c : cases) {
        const ParsedResultsFile parsed = ParseResultsFile(c.bytes);
        EXPECT_EQ(parsed.error, "") << c.name;
        EXPECT_EQ(parsed.records, c.records) << c.name;
    }
}

TEST(ResultsFile, BadFilesGiveTheirReason)
{
    const std::string good = " 1 minut a 15 sekund\r\n 9\r\nzak \r\npc \r\n";
    // Reasons are matched as substrings, so a case names only the part it checks. An unpadded "9"
    // and a zero-padded "01" minute are rejected, so both fields must use the space-padded width.
    const std::pair<std::string, std::string> cases[] = {
        {"", "prázdný soubor"},
        {std::string(MaxResultsFileBytes + 1, 'x'), "příliš velký soubor"},
        {good.substr(0, good.size() - 2), "useknutý soubor: řádek 4 nekončí CR LF"},
        {good.substr(0, 30), "useknutý soubor: řádek 3"},
        {" 1 minut a 15 sekund\n 9\nzak \npc \n", "konce řádků nejsou CR LF (řádek 1)"},
        {" 1 minut a 15 sekund\r\n 9\rzak \r\npc \r\n", "konce řádků nejsou CR LF (řádek 2)"},
        {good + " 1 minut a 15 sekund\r\n", "neúplný záznam: 5 řádků"},
        {" 1 minut a 15 sekund\r\nab\r\nzak \r\npc \r\n", "řádek 2: skóre „ab“ není číslo 0 až 15"},
        {" 1 minut a 15 sekund\r\n16\r\nzak \r\npc \r\n", "řádek 2: skóre „16“"},
        {" 1 minut a 15 sekund\r\n9\r\nzak \r\npc \r\n", "řádek 2: skóre „9“"},
        {" 1 minut a 15 sekund\r\n-1\r\nzak \r\npc \r\n", "skóre „-1“"},
        {"hello\r\n 9\r\nzak \r\npc \r\n", "řádek 1: „hello“ není doba testu"},
        {" 1 minut a 75 sekund\r\n 9\r\nzak \r\npc \r\n", "není doba testu"},
        {"01 minut a 15 sekund\r\n 9\r\nzak \r\npc \r\n", "není doba testu"},
        {" 1 minut a 15 sekund\r\n 9\r\nzak\r\npc \r\n", "řádek 3: jméno žáka nekončí mezerou"},
        {" 1 minut a 15 sekund\r\n 9\r\nzak \r\npc\r\n", "řádek 4: jméno počítače"},
        {"MZ\x90\0\x03\0\0\0"s, "bajt NUL"},
    };
    for (const auto& [bytes, reason] : cases) {
        const ParsedResultsFile parsed = ParseResultsFile(bytes);
        // Any error must leave no records at all: a bad file never contributes a partial result.
        EXPECT_NE(parsed.error.find(reason), std::string::npos) << "expected \"" << reason << "\", got \"" << parsed.error << '"';
        EXPECT_TRUE(parsed.records.empty());
    }
}

TEST(ResultsFile, DurationTextsBackToSeconds)
{
    // Round-trips every measured duration from 0 up to 3599 s. The clock-ended form "15 min 0 s"
    // reads as 900, while missing numbers or a trailing space give -1.
    for (const int seconds : {0, 1, 59, 60, 75, 600, 899, 900, 3599})
        EXPECT_EQ(ParseDurationText(MeasuredDurationText(seconds)), seconds);
    EXPECT_EQ(ParseDurationText("15 min 0 s"), 900);
    EXPECT_EQ(ParseDurationText(" minut a  sekund"), -1);
    EXPECT_EQ(ParseDurationText(" 1 minut a 15 sekund "), -1);
}

TEST(ClassSummary, CountsTheLastRecordOfEachFile)
{
    // Only the last record of each file counts, so the first row (1 of 2) is skipped. That leaves
    // 13, 6, 7, 12 and 15, with a mean of 53/5 = 10.6 and a median of 12. These five scores fall
    // 2, 2 and 1 into the top, middle and bottom bands, and histogram[3] stays 0.
    const std::vector<ResultRow> rows = {
        {Record("a", "pc", 3, 60, 1, 2), "x/a_ 3.dll", 0},  // superseded by the next record
        {Record("a", "pc", 13, 60, 2, 2), "x/a_13.dll", 0},
        {Record("b", "pc", 6, 60), "x/b_ 6.dll", 0},
        {Record("c", "pc", 7, 60), "x/c_ 7.dll", 0},
        {Record("d", "pc", 12, 60), "x/d_12.dll", 0},
        {Record("e", "pc", 15, 60), "x/e_15.dll", 0},
    };
    const ResultsSummary summary = Summarize(rows);
    EXPECT_EQ(summary.count, 5);
    EXPECT_DOUBLE_EQ(summary.mean, (13 + 6 + 7 + 12 + 15) / 5.0);
    EXPECT_DOUBLE_EQ(summary.median, 12);
    EXPECT_EQ(summary.top, 2);
    EXPECT_EQ(summary.middle, 2);
    EXPECT_EQ(summary.bottom, 1);
    EXPECT_EQ(summary.histogram[3], 0);
    EXPECT_EQ(summary.histogram[13], 1);
    EXPECT_EQ(summary.histogram[15], 1);

    // With an even count the median averages the two middle scores: 6 and 7 give 6.5. DecimalComma
    // rounds to the given places and uses a comma, so 14.983333 becomes "14,98".
    const ResultsSummary even = Summarize({rows[2], rows[3]});
    EXPECT_DOUBLE_EQ(even.median, 6.5);
    EXPECT_EQ(Summarize({}).count, 0);
    EXPECT_EQ(DecimalComma(6.5, 2), "6,50");
    EXPECT_EQ(DecimalComma(14.983333, 2), "14,98");
    EXPECT_EQ(DecimalComma(0, 1), "0,0");
}

// TZ is set to UTC so the file times format as the fixed wall-clock texts below, whatever the
// machine's zone.
TEST(ClassCsv, ExactBytes)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::vector<ResultRow> rows = {
        {Record("novák", "ucebna-01", 9, 899), "results/novák_ 9.dll", 1765785600},
        {Record("=1+1", "pc;2", 15, 900, 2, 2), "a\"b.dll", 0},
    };
    // The CSV starts with a UTF-8 BOM, separates fields with semicolons and ends lines with CR LF.
    // 899 s prints as 14,98 min, and a field starting with "=" gets a leading apostrophe. Fields
    // containing ";" or a quote are quoted, with inner quotes doubled, and the record column reads
    // "index z count".
    const std::string expected =
        "\xEF\xBB\xBF"
        "Jméno;Počítač;Body;Doba (min);Čas souboru;Soubor;Záznam\r\n"
        "novák;ucebna-01;9;14,98;2025-12-15 08:00:00;results/novák_ 9.dll;1 z 1\r\n"
        "'=1+1;\"pc;2\";15;15,00;1970-01-01 00:00:00;\"a\"\"b.dll\";2 z 2\r\n";
    EXPECT_EQ(ResultsCsv(rows), expected);
}

class ResultsFolders : public ::testing::Test {
protected:
    ResultsFolders()
    {
        // The process id plus a shared counter give every fixture its own folder, and remove_all
        // first clears any leftover tree of the same name.
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() / ("kvizomat_results_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root / "pc01" / "results");
        fs::create_directories(root / "pc02");
    }
    ~ResultsFolders() override { fs::remove_all(root); }

    // Binary mode writes the bytes unchanged, so the tests control the CR LF line ends exactly.
    void Write(const fs::path& file, const std::string& bytes) const { std::ofstream(root / file, std::ios::binary) << bytes; }

    fs::path root;
};

TEST_F(ResultsFolders, ReadsEveryResultsFileAndListsTheBadOnes)
{
    Write("pc01/results/zak_ 9.dll", ResultsFileBytes({" 1 minut a 15 sekund", " 9", "zak ", "pc01 "}));
    Write("pc01/results/ema_15.DLL", ResultsFileBytes({"15 min 0 s", "15", "ema ", "pc01 "}));
    Write("pc01/results/notes.txt", "not read");
    Write("pc02/broken_ 3.dll", " 1 minut a 15 sekund\n");
    Write("pc02/empty_ 0.dll", "");

    // Only files ending in .dll, in either case, are read, including those in the results
    // subfolder; notes.txt is ignored. Bad files and the missing folder are each listed with their
    // reason instead of stopping the scan.
    const ClassResults results = ReadResultsFolders({root / "pc01", root / "pc02", root / "missing"});
    ASSERT_EQ(results.rows.size(), 2u);
    EXPECT_EQ(results.rows[0].record.userName, "ema");
    EXPECT_EQ(results.rows[0].file, (root / "pc01/results/ema_15.DLL").string());
    EXPECT_EQ(results.rows[1].record.score, 9);
    EXPECT_GT(results.rows[1].fileTime, 0);
    ASSERT_EQ(results.bad.size(), 3u);
    EXPECT_EQ(results.bad[0].file, (root / "pc02/broken_ 3.dll").string());
    EXPECT_NE(results.bad[0].reason.find("CR LF"), std::string::npos);
    EXPECT_EQ(results.bad[1].reason, "prázdný soubor");
    EXPECT_EQ(results.bad[2].reason, "složka neexistuje");
}

TEST_F(ResultsFolders, HugeFileIsJudgedByItsSizeAlone)
{
    {
        std::ofstream out(root / "pc02" / "huge.dll", std::ios::binary);
        // Seeking to 2^30 and writing one byte makes a file one byte over a gigabyte, which most
        // file systems store sparsely. The reader must reject it by its size without loading the
        // contents.
        out.seekp(1 << 30);  // a sparse gigabyte
        out.put('x');
    }
    const ClassResults results = ReadResultsFolders({root / "pc02"});
    ASSERT_EQ(results.bad.size(), 1u);
    EXPECT_NE(results.bad[0].reason.find("příliš velký"), std::string::npos);
}

}  // namespace
}  // namespace kvizomat
