#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kvizomat {

// What the teacher's check says about the question files, judged by the same
// rules by which the pupil's program reads them.
enum class Severity {
    Error,        // stops the test or damages it: exit code 1 on the command line
    Warning,      // the pupil sees something other than the teacher meant
    Information,  // fine as it is, worth knowing
};
// "chyba", "varování", "informace".
std::string SeverityText(Severity severity);

struct Finding {
    std::string file;  // "dubo03.dll"
    int line = 0;      // as an editor counts, from 1; 0 for the whole file
    Severity severity = Severity::Information;
    std::string problem;
    std::string fix;

    friend bool operator==(const Finding&, const Finding&) = default;
};

inline constexpr std::string_view HelpFileName = "dubo_hlp.dll";

// One question file's bytes; `name` only labels the findings.
std::vector<Finding> CheckQuestionFileBytes(std::string_view name, std::string_view bytes);
// The loading-help file's bytes.
std::vector<Finding> CheckHelpFileBytes(std::string_view bytes);

// The five question files and the help file in `folder`, and the same
// question in two files. Ordered by file, then by line.
std::vector<Finding> CheckQuestionFolder(const std::filesystem::path& folder);

// True when a finding would stop or damage a test.
bool StopsOrDamagesTest(const std::vector<Finding>& findings);

// The line number (from 0) at which the pupil's program stops filling a file
// of `lineCount` lines with "List index out of bounds (N)", or -1 when the
// file is complete. Every fifth line is never read, so a file that ends just
// before one fails a line later.
int FirstMissingLine(int lineCount);

// A character that Windows-1250 cannot hold.
struct Unconvertible {
    int line = 0;    // from 1
    int column = 0;  // in characters, from 1
    std::string character;  // UTF-8; U+FFFD for a malformed sequence

    friend bool operator==(const Unconvertible&, const Unconvertible&) = default;
};

struct Conversion {
    std::string bytes;  // Windows-1250, line ends as they were
    std::vector<Unconvertible> unconvertible;
};

// A UTF-8 file's bytes (BOM dropped) in Windows-1250. When `unconvertible`
// is not empty the bytes are not to be written: nothing is ever replaced
// behind the teacher's back.
Conversion ConvertToWindows1250(std::string_view utf8Bytes);

}  // namespace kvizomat
