// The question files and the loading help shipped in data/: teachers copy and
// edit them, so a slip there reaches pupils as a broken or misleading test.

#include "core/evaluation.h"
#include "core/question_file.h"
#include "core/text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::filesystem::path DataDir{KVIZOMAT_DATA_DIR};

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// First CR or LF that is not part of a CR LF pair, or npos.
std::size_t FirstLoneLineEnd(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return i;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return i;
    }
    return std::string_view::npos;
}

// First control byte other than CR and LF, or a byte that Windows-1250 leaves
// undefined (an editor shows it as "?"), or npos.
std::size_t FirstBadByte(std::string_view bytes)
{
    constexpr std::string_view undefined("\x81\x83\x88\x90\x98");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if ((byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7F
            || undefined.find(bytes[i]) != std::string_view::npos)
            return i;
    }
    return std::string_view::npos;
}

// Plain Windows text as Notepad writes it; returns the raw bytes.
std::string ExpectWindowsTextFile(const std::filesystem::path& file)
{
    const std::string bytes = ReadBytes(file);
    EXPECT_FALSE(bytes.empty()) << file;
    EXPECT_EQ(FirstLoneLineEnd(bytes), std::string_view::npos) << "line end that is not CR LF";
    EXPECT_EQ(FirstBadByte(bytes), std::string_view::npos) << "byte that is no Windows-1250 text";
    return bytes;
}

// Characters of UTF-8 text, as a teacher counts them in an editor.
std::size_t Characters(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

// The longest answer a control shows whole in every font the program uses;
// the help file tells teachers the same.
constexpr std::size_t MaxAnswerCharacters = 40;

class SampleQuestionFile : public testing::TestWithParam<int> {};

TEST_P(SampleQuestionFile, HoldsFifteenCompleteQuestions)
{
    const std::filesystem::path file = DataDir / kvizomat::QuestionFileName(GetParam());
    ExpectWindowsTextFile(file);

    const std::vector<std::string> lines = kvizomat::LoadQuestionSource(file);
    ASSERT_GE(lines.size(), static_cast<std::size_t>(kvizomat::CompleteQuestionSourceLines));
    for (const std::string& line : lines) {
        // Blanks are shown as they are, so a stray one shifts the text on screen.
        EXPECT_TRUE(line.empty() || (line.front() != ' ' && line.back() != ' '))
            << '"' << line << '"';
    }

    for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
        SCOPED_TRACE("question " + std::to_string(q));
        const kvizomat::QuestionLineNumbers numbers = kvizomat::QuestionLines(q);
        // The program skips the heading, but checking it catches a block shifted
        // by a line and a file saved as UTF-8.
        EXPECT_EQ(lines[numbers.question - 1], "Otázka " + std::to_string(q));
        EXPECT_FALSE(lines[numbers.question].empty());
        std::set<std::string> answers;
        for (int number : numbers.answers) {
            EXPECT_FALSE(lines[number].empty()) << "line " << number;
            answers.insert(lines[number]);
        }
        EXPECT_EQ(answers.size(), 3u) << "two answers alike";
    }
}

TEST_P(SampleQuestionFile, AnswersGiveNothingAway)
{
    const std::vector<std::string> lines = kvizomat::LoadQuestionSource(DataDir / kvizomat::QuestionFileName(GetParam()));
    ASSERT_GE(lines.size(), static_cast<std::size_t>(kvizomat::CompleteQuestionSourceLines));

    // A pupil who always picks the longest answer (one of the longest, at
    // random, when several tie) must score no better than one who guesses.
    double longestPickScore = 0;
    for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
        const kvizomat::QuestionLineNumbers numbers = kvizomat::QuestionLines(q);
        std::array<std::size_t, 3> lengths{};
        for (int answer = 0; answer < 3; ++answer) {
            lengths[answer] = Characters(lines[numbers.answers[answer]]);
            EXPECT_LE(lengths[answer], MaxAnswerCharacters)
                << "question " << q << ": \"" << lines[numbers.answers[answer]] << '"';
        }
        const std::size_t longest = *std::max_element(lengths.begin(), lengths.end());
        const auto tied = std::count(lengths.begin(), lengths.end(), longest);
        if (lengths[kvizomat::KeyAnswerIndex(q)] == longest)
            longestPickScore += 1.0 / static_cast<double>(tied);
    }
    EXPECT_LE(longestPickScore, kvizomat::QuestionCount / 3.0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SampleQuestionFile, testing::Range(1, kvizomat::QuestionSetCount + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return kvizomat::QuestionFileName(info.param).substr(0, 6);
                         });

TEST(SampleLoadingHelp, IsWindows1250TextAboutTheQuestionFiles)
{
    const std::string bytes = ExpectWindowsTextFile(DataDir / "dubo_hlp.dll");
    const std::string text = kvizomat::DecodeWindows1250(bytes);
    EXPECT_NE(text.find("dubo01.dll"), std::string::npos);
    EXPECT_NE(text.find("Otázka"), std::string::npos) << "Czech letters not in Windows-1250";
}

}  // namespace
