#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvizomat {

inline constexpr int QuestionCount = 15;
inline constexpr int QuestionSetCount = 5;
inline constexpr int LinesPerQuestion = 5;
// Lines 0..74 are read; a complete file has at least this many.
inline constexpr int CompleteQuestionSourceLines = QuestionCount * LinesPerQuestion;

// "dubo01.dll" .. "dubo05.dll" for question sets 1..5.
std::string QuestionFileName(int questionSet);

// True when all five question files exist as regular files (a folder of that
// name does not count). Stops at the first missing one.
bool AllQuestionFilesPresent(const std::filesystem::path& programFolder);

// Question set 1..5 from the start-time text (UTF-8): character 8, or
// character 7 when character 8 is a blank; a non-digit counts as 0.
int SelectQuestionSet(std::string_view startTimeText);

// Splits raw bytes into lines: CR LF, a lone CR and a lone LF each end a line;
// a line end at the very end adds no line; a NUL ends the text.
std::vector<std::string_view> SplitLines(std::string_view bytes);

// The file could not be opened or read; what() carries the system's reason.
class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the whole file, splits it and decodes each line: from UTF-8 when the
// text is UTF-8 by DetectTextEncoding (the BOM dropped), else from
// Windows-1250. Throws FileReadError.
std::vector<std::string> LoadQuestionSource(const std::filesystem::path& file);

// The lines of a whole text as LoadQuestionSource gives them from a file
// of these bytes.
std::vector<std::string> DecodeQuestionText(std::string_view bytes);

// Line numbers (from 0) of the question text and answers a, b, c of position q.
struct QuestionLineNumbers {
    int question;
    std::array<int, 3> answers;
};
QuestionLineNumbers QuestionLines(int position);

// Reading a line that a list does not have.
class ListIndexError : public std::out_of_range {
public:
    explicit ListIndexError(int index);
    int index() const { return index_; }

private:
    int index_;
};

// "List index out of bounds (74)"
std::string ListIndexErrorText(int index);

}  // namespace kvizomat
