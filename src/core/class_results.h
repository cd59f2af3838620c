#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kvizomat {

// One evaluation as the pupil's program logged it: four lines of a results file.
struct ResultRecord {
    std::string userName;      // UTF-8, without the trailing blank
    std::string computerName;  // UTF-8, without the trailing blank
    int score = 0;
    int durationSeconds = 0;   // 900 for a test ended by the clock
    int index = 1;             // which record of its file, from 1
    int count = 1;             // how many records its file holds

    friend bool operator==(const ResultRecord&, const ResultRecord&) = default;
};

// A results file is a few dozen bytes; anything far larger is not one, and
// is never read whole.
inline constexpr std::size_t MaxResultsFileBytes = 64 * 1024;

struct ParsedResultsFile {
    std::vector<ResultRecord> records;
    std::string error;  // why the bytes are no results file (Czech); empty when they are
};

// The bytes of one results file: Windows-1250, every line ended by CR LF,
// one or more records of four lines (duration, score text, user name and
// blank, computer name and blank). Any other bytes give the reason.
ParsedResultsFile ParseResultsFile(std::string_view bytes);

// "NN minut a SS sekund" or "15 min 0 s" back to seconds; -1 for other text.
int ParseDurationText(std::string_view text);

struct ResultRow {
    ResultRecord record;
    std::string file;           // the path as found, UTF-8
    std::int64_t fileTime = 0;  // last modification, seconds since the epoch

    friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

struct BadResultsFile {
    std::string file;
    std::string reason;

    friend bool operator==(const BadResultsFile&, const BadResultsFile&) = default;
};

struct ClassResults {
    std::vector<ResultRow> rows;
    std::vector<BadResultsFile> bad;
};

// Every "*.dll" file in the folders and their subfolders, in path order.
ClassResults ReadResultsFolders(const std::vector<std::filesystem::path>& folders);

// A file holds more than one record only when an evaluation could not write
// it and the same test was evaluated again; its last record is the result.
// The summary counts that one only.
struct ResultsSummary {
    int count = 0;
    double mean = 0;
    double median = 0;
    int top = 0;     // 13 to 15
    int middle = 0;  // 7 to 12
    int bottom = 0;  // 0 to 6
    std::array<int, 16> histogram{};  // results per score 0..15
};
ResultsSummary Summarize(const std::vector<ResultRow>& rows);

// A number with a decimal comma: DecimalComma(9.5, 2) is "9,50".
std::string DecimalComma(double value, int decimals);

// "2026-12-15 08:05:09" in local time.
std::string LocalTimeText(std::int64_t secondsSinceEpoch);

// "1 z 2": which record of its file.
std::string RecordText(const ResultRecord& record);

// The table for Czech spreadsheets: UTF-8 with BOM, ";" between fields,
// CR LF after each row, decimal comma; a field that a spreadsheet would take
// for a formula gets a leading apostrophe.
std::string ResultsCsv(const std::vector<ResultRow>& rows);

}  // namespace kvizomat
