/*
 * Checks the question-file checker, which reads a file's bytes the way the quiz does and returns
 * Findings naming the file, line, severity, problem text and a non-empty remedy text. A clean
 * 75-line file of 15 five-line blocks is built, and one line at a time is broken. Each case must
 * give exactly its listed findings in order, matched by a substring of the problem. The fixture
 * checks a whole folder of five question files and the help file, and the last test covers
 * converting UTF-8 text to Windows-1250.
 */
#include "core/question_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/question_file.h"
#include "core/text_encoding.h"

namespace kvizomat {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A complete, clean file: 15 blocks, every text different.
std::vector<std::string> GoodLines(int set = 1)
{
    std::vector<std::string> lines;
    for (int q = 1; q <= QuestionCount; ++q) {
        // The id set.q puts the set number into every question and answer, so clean files of
        // different sets never repeat a text.
        const std::string id = std::to_string(set) + "." + std::to_string(q);
        lines.push_back("Otazka " + std::to_string(q));
        lines.push_back("Question " + id + "?");
        lines.push_back("answer a of " + id);
        lines.push_back("answer b of " + id);
        lines.push_back("answer c of " + id);
    }
    return lines;
}

// Every line gets the end, including the last, as a saved file would have it.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n")
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + end;
    return bytes;
}

std::string WithLine(int lineFromOne, const std::string& text)
{
    std::vector<std::string> lines = GoodLines();
    lines[static_cast<std::size_t>(lineFromOne - 1)] = text;
    return Join(lines);
}

std::string FirstLines(int count)
{
    std::vector<std::string> lines = GoodLines();
    lines.resize(static_cast<std::size_t>(count));
    return Join(lines);
}

struct Expected {
    int line;
    Severity severity;
    const char* problemPart;
};

struct BrokenFile {
    const char* name;
    std::string bytes;
    std::vector<Expected> findings;  // exactly these, in this order
};

TEST(QuestionCheck, BrokenFilesGiveTheirFindingAndLine)
{
    const BrokenFile cases[] = {
        {"clean Windows-1250 file", Join(GoodLines()), {}},
        {"clean with LF line ends", Join(GoodLines(), "\n"), {}},
        {"empty file", "", {{2, Severity::Error, "„List index out of bounds (1)“"}}},
        {"one line", FirstLines(1), {{2, Severity::Error, "List index out of bounds (1)"}}},
        {"74 lines", FirstLines(74), {{75, Severity::Error, "jen 74 řádků z 75: „Spusť test“ skončí chybou „List index out of bounds (74)“"}}},
        {"70 lines: line 70 is never read", FirstLines(70), {{72, Severity::Error, "(71)"}}},
        {"empty question", WithLine(7, ""), {{7, Severity::Error, "Text otázky 2 je prázdný"}}},
        {"blank-only answer", WithLine(10, "   "), {{10, Severity::Error, "Odpověď c otázky 2 je prázdný"}}},
        {"heading lines are never read", WithLine(6, ""), {}},
        {"equal answers", WithLine(5, "answer a of 1.1"), {{5, Severity::Error, "Odpovědi a a c otázky 1 jsou stejné"}}},
        {"equal but for blanks", WithLine(4, "answer a of 1.1 "),
         {{4, Severity::Warning, "končí mezerou"}, {4, Severity::Error, "Odpovědi a a b otázky 1"}}},
        {"leading blank", WithLine(72, " Question 1.15?"), {{72, Severity::Warning, "Text otázky 15 začíná mezerou"}}},
        {"ampersand and less-than", WithLine(73, "A & B <b>"), {{73, Severity::Information, "„&“ nebo „<“"}}},
        {"tab", WithLine(2, "Question\t1.1?"), {{2, Severity::Warning, "Řídicí znak U+0009"}}},
        {"NUL cuts the file", Join(GoodLines()).insert(40, 1, '\0'),
         {{3, Severity::Error, "Bajt NUL"}, {4, Severity::Error, "List index out of bounds (3)"}}},
        {"undefined Windows-1250 byte", WithLine(3, "answer \x81 of 1.1"), {{3, Severity::Warning, "Bajt 0x81"}}},
        {"UTF-8 without BOM", WithLine(2, "Otázka?"), {{0, Severity::Information, "UTF-8 bez BOM"}}},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + Join(GoodLines()), {{0, Severity::Information, "UTF-8 s BOM"}}},
        {"UTF-8 with BOM and a broken byte", "\xEF\xBB\xBF" + WithLine(8, "odpov\xEC" "d"),
         {{0, Severity::Information, "UTF-8 s BOM"}, {8, Severity::Warning, "Neplatná sekvence"}}},
        {"lines after 75", Join(GoodLines()) + "\r\nExtra question\r\n", {{77, Severity::Information, "od 76."}}},
        {"blank lines after 75 are fine", Join(GoodLines()) + "\r\n \r\n", {}},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Finding> findings = CheckQuestionFileBytes("dubo01.dll", c.bytes);
        const std::vector<Finding>& relevant = findings;
        // The size check comes first so the loop below never indexes past either list, and on
        // failure it prints the first problem found.
        ASSERT_EQ(relevant.size(), c.findings.size()) << (relevant.empty() ? "" : relevant.front().problem);
        for (std::size_t i = 0; i < relevant.size(); ++i) {
            EXPECT_EQ(relevant[i].file, "dubo01.dll");
            EXPECT_EQ(relevant[i].line, c.findings[i].line) << relevant[i].problem;
            EXPECT_EQ(relevant[i].severity, c.findings[i].severity) << relevant[i].problem;
            EXPECT_NE(relevant[i].problem.find(c.findings[i].problemPart), std::string::npos) << relevant[i].problem;
            EXPECT_FALSE(relevant[i].fix.empty());
        }
        // StopsOrDamagesTest must be true exactly when the case lists an Error; warnings and
        // information alone do not make it true.
        EXPECT_EQ(StopsOrDamagesTest(findings),
                  std::any_of(c.findings.begin(), c.findings.end(),
                              [](const Expected& e) { return e.severity == Severity::Error; }));
    }
}

// A UTF-8 file with one byte that breaks it reads as Windows-1250 whole,
// with every Czech letter wrong: the one line to fix is named.
TEST(QuestionCheck, NearlyUtf8FileNamesTheBrokenLine)
{
    std::vector<std::string> lines = GoodLines();
    lines[1] = "Která součást?";
    lines[11] = "odpov\xEC" "d";  // Windows-1250 "ě" among UTF-8
    const std::vector<Finding> findings = CheckQuestionFileBytes("dubo02.dll", Join(lines));
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].line, 12);
    EXPECT_EQ(findings[0].severity, Severity::Warning);
    EXPECT_NE(findings[0].problem.find("vypadá jako UTF-8"), std::string::npos);
}

TEST(QuestionCheck, FirstMissingLineSkipsUnreadLines)
{
    // FirstMissingLine gives the zero-based index of the first line the quiz reads that a file of
    // count lines lacks, or -1 when none is missing. With 5 lines, index 5 is a heading, so the
    // answer is 6; with 73 lines, the missing answer b of position 15 gives index 73.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 6}, {6, 6}, {10, 11}, {73, 73}, {74, 74}, {75, -1}, {200, -1}};
    for (const auto& [count, missing] : cases)
        EXPECT_EQ(FirstMissingLine(count), missing) << count << " lines";
}

class CheckFolder : public ::testing::Test {
protected:
    CheckFolder()
    {
        static std::atomic<int> counter{0};
        // The process id and a shared counter give each fixture its own folder, keeping parallel
        // runs apart. Anything already there is removed first.
        folder = fs::temp_directory_path() / ("kvizomat_check_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int set = 1; set <= QuestionSetCount; ++set)
            Write(QuestionFileName(set), Join(GoodLines(set)));
        Write(std::string(HelpFileName), "N\xE1pov\xEC" "da\r\n");
    }
    ~CheckFolder() override { fs::remove_all(folder); }

    void Write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps CR LF and single bytes exactly as given.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    fs::path folder;
};

TEST_F(CheckFolder, CleanFolderHasNoFindings)
{
    EXPECT_TRUE(CheckQuestionFolder(folder).empty());
}

TEST_F(CheckFolder, MissingFilesFolderInPlaceAndRepeatedQuestion)
{
    fs::remove(folder / "dubo03.dll");
    fs::remove(folder / "dubo04.dll");
    fs::create_directory(folder / "dubo04.dll");
    fs::remove(folder / HelpFileName);
    std::vector<std::string> five = GoodLines(5);
    five[11] = "Question 1.3?";  // question 3 of dubo01, as question 3 of dubo05
    Write("dubo05.dll", Join(five));

    const std::vector<Finding> findings = CheckQuestionFolder(folder);
    ASSERT_EQ(findings.size(), 4u);
    EXPECT_EQ(findings[0].file, "dubo03.dll");
    EXPECT_EQ(findings[0].severity, Severity::Error);
    EXPECT_NE(findings[0].problem.find("Zdrojový soubor otázek neexistuje! Program nelze spustit!"), std::string::npos);
    EXPECT_EQ(findings[1].file, "dubo04.dll");
    EXPECT_NE(findings[1].problem.find("složka"), std::string::npos);
    EXPECT_EQ(findings[2].file, "dubo05.dll");
    EXPECT_EQ(findings[2].line, 12);
    EXPECT_EQ(findings[2].severity, Severity::Information);
    EXPECT_NE(findings[2].problem.find("dubo01.dll na řádku 12"), std::string::npos);
    EXPECT_EQ(findings[3].file, "dubo_hlp.dll");
    EXPECT_EQ(findings[3].severity, Severity::Warning);
    EXPECT_TRUE(StopsOrDamagesTest(findings));
}

TEST_F(CheckFolder, SampleDataIsClean)
{
    for (int set = 1; set <= QuestionSetCount; ++set)
        fs::copy_file(fs::path(KVIZOMAT_DATA_DIR) / QuestionFileName(set), folder / QuestionFileName(set),
                      fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(KVIZOMAT_DATA_DIR) / HelpFileName, folder / HelpFileName, fs::copy_options::overwrite_existing);
    const std::vector<Finding> findings = CheckQuestionFolder(folder);
    // Sample data may carry information or warnings; it only has to contain nothing that stops or
    // damages a run.
    EXPECT_FALSE(StopsOrDamagesTest(findings)) << (findings.empty() ? "" : findings.front().problem);
}

TEST(Conversion, Utf8ToWindows1250)
{
    // The BOM is dropped, and CR LF, LF and CR line ends stay as written.
    const Conversion clean = ConvertToWindows1250("\xEF\xBB\xBFOtázka č. 1\r\nmyš\nŘ\r");
    EXPECT_EQ(clean.bytes, "Ot\xE1zka \xE8. 1\r\nmy\x9A\n\xD8\r");
    EXPECT_TRUE(clean.unconvertible.empty());

    // Every character without a byte is listed with its place; none is replaced.
    const Conversion mixed = ConvertToWindows1250("a\r\nčø x\r😀 \xFF");
    const std::vector<Unconvertible> expected = {{2, 2, "ø"}, {3, 1, "😀"}, {3, 3, "\xEF\xBF\xBD"}};
    EXPECT_EQ(mixed.unconvertible, expected);
    // What converts back is what the file said.
    EXPECT_EQ(DecodeWindows1250(ConvertToWindows1250("Příliš žluťoučký kůň – „úpěl“ €").bytes),
              "Příliš žluťoučký kůň – „úpěl“ €");
}

}  // namespace
}  // namespace kvizomat
