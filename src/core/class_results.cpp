/*
 * Reads the pupils' results files for the teacher and turns them into rows, a summary and CSV
 * text. ReadResultsFolders walks each folder recursively, keeps files whose extension is .dll in
 * any letter case, sorts them and hands each to ReadOne, which reads at most one byte past the
 * size limit and passes the bytes to ParseResultsFile. A file yields either all its records, each
 * tagged with its path and last-write time, or a single entry in the bad list with a Czech reason,
 * never part of both. Summarize counts only the last record of each file, and ResultsCsv writes
 * semicolon-separated UTF-8 with a BOM and CR LF line ends.
 */
#include "core/class_results.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>

#include "core/evaluation.h"
#include "core/text_encoding.h"

namespace kvizomat {
namespace {

namespace fs = std::filesystem;

// A record is the duration line, the score line, the user name line and the computer name line, in
// that order.
constexpr std::size_t LinesPerRecord = 4;

std::string LineText(std::size_t index)
{
    // Messages count lines from 1: index 0 becomes "řádek 1".
    return "řádek " + std::to_string(index + 1);
}

// Digits after optional leading blanks, as RightAligned writes them; -1 for
// anything else.
int ParseRightAligned(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // At most six characters may remain after the blanks, so "1234567" fails before any
    // conversion.
    if (text.empty() || text.size() > 6)
        return -1;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check turns away trailing text: "12a" stops at 'a' and gives -1.
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return -1;
    return value;
}

std::string Quoted(std::string_view text)
{
    // Only the first 40 bytes are shown, with an ellipsis when the line is longer; cutting on
    // bytes splits no character because Windows-1250 uses one byte each.
    return "„" + DecodeWindows1250(text.substr(0, 40)) + (text.size() > 40 ? "…" : "") + "“";
}

// A name line is the name and one blank.
bool NameOf(std::string_view line, std::string& name)
{
    // A line of only a blank gives an empty name and still counts as valid.
    if (line.empty() || line.back() != ' ')
        return false;
    name = DecodeWindows1250(line.substr(0, line.size() - 1));
    return true;
}

std::string CsvField(std::string field)
{
    // A spreadsheet runs a field that starts like a formula; the results
    // folder is writable by pupils, so a name is never trusted with that.
    if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos)
        field.insert(0, 1, '\'');
    // Quoting happens only for a separator, quote, CR or LF, and inner quotes are doubled: a"b
    // becomes "a""b".
    if (field.find_first_of(";\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

std::int64_t FileTime(const fs::path& file)
{
    std::error_code error;
    const auto time = fs::last_write_time(file, error);
    // An unreadable time gives 0, which LocalTimeText shows as the start of the epoch in local
    // time.
    if (error)
        return 0;
    // Converted to the system clock so the count is seconds since the Unix epoch.
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Up to one byte beyond the limit, so that a huge file is told by its size
// without being read.
bool ReadSmallFile(const fs::path& file, std::string& bytes, std::string& reason)
{
    // errno is cleared so a failed open that sets no errno falls back to ENOENT instead of
    // reporting a stale value.
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
    if (!stream) {
        reason = "soubor nejde otevřít: " + std::string(std::strerror(errno ? errno : ENOENT));
        return false;
    }
    // Asking for limit plus one bytes means a file that fills the buffer is over the limit, and
    // ParseResultsFile rejects it by size.
    bytes.resize(MaxResultsFileBytes + 1);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), stream.get());
    // A short read without a stream error is simply the end of the file.
    if (got < bytes.size() && std::ferror(stream.get())) {
        reason = "soubor nejde přečíst: " + std::string(std::strerror(errno ? errno : EIO));
        return false;
    }
    bytes.resize(got);
    return true;
}

bool IsResultsFileName(const fs::path& file)
{
    std::string extension = file.extension().string();
    // Only ASCII letters are lowered, so ".DLL" matches, while "x.dll.txt" does not because
    // extension() takes the part after the last dot.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return extension == ".dll";
}

void ReadOne(const fs::path& file, ClassResults& results)
{
    std::string bytes;
    std::string reason;
    if (!ReadSmallFile(file, bytes, reason)) {
        results.bad.push_back({file.string(), reason});
        return;
    }
    ParsedResultsFile parsed = ParseResultsFile(bytes);
    if (!parsed.error.empty()) {
        results.bad.push_back({file.string(), std::move(parsed.error)});
        return;
    }
    // All records of one file share the file's single write time.
    const std::int64_t time = FileTime(file);
    for (ResultRecord& record : parsed.records)
        results.rows.push_back({std::move(record), file.string(), time});
}

}  // namespace

int ParseDurationText(std::string_view text)
{
    if (text == FullTimeDurationText())
        return 900;
    constexpr std::string_view minutesWord = " minut a ";
    constexpr std::string_view secondsWord = " sekund";
    const auto middle = text.find(minutesWord);
    if (middle == std::string_view::npos || !text.ends_with(secondsWord))
        return -1;
    const int minutes = ParseRightAligned(text.substr(0, middle));
    const std::size_t secondsStart = middle + minutesWord.size();
    // Guards text where the two words overlap, such as one ending right after " minut a ", so the
    // length in the next substr cannot wrap around.
    if (secondsStart + secondsWord.size() > text.size())
        return -1;
    const int seconds = ParseRightAligned(text.substr(secondsStart, text.size() - secondsWord.size() - secondsStart));
    if (minutes < 0 || seconds < 0 || seconds >= 60)
        return -1;
    // For 2 minutes and 5 seconds the total is 125, accepted only if MeasuredDurationText(125)
    // reproduces the text byte for byte.
    const int total = minutes * 60 + seconds;
    // Only the exact form the program writes: no extra blanks, no zeros in front.
    return MeasuredDurationText(total) == text ? total : -1;
}

ParsedResultsFile ParseResultsFile(std::string_view bytes)
{
    ParsedResultsFile parsed;
    // Every failure clears the records, so a result has an error or records but never both; the
    // empty-file check keeps it from having neither.
    const auto fail = [&parsed](std::string reason) {
        parsed.records.clear();
        parsed.error = std::move(reason);
        return parsed;
    };
    if (bytes.empty())
        return fail("prázdný soubor");
    if (bytes.size() > MaxResultsFileBytes)
        return fail("příliš velký soubor (víc než " + std::to_string(MaxResultsFileBytes / 1024) +
                    " KiB), soubor výsledků má pár desítek bajtů");
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        return fail("obsahuje bajt NUL, není to textový soubor");

    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Every line must end in CR LF: "a\r\nb\n" fails at "řádek 2", and a last line without any end
    // is reported as a truncated file.
    while (start < bytes.size()) {
        const auto end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            return fail("useknutý soubor: " + LineText(lines.size()) + " nekončí CR LF");
        if (bytes[end] != '\r' || end + 1 == bytes.size() || bytes[end + 1] != '\n')
            return fail("konce řádků nejsou CR LF (" + LineText(lines.size()) + ")");
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    if (lines.size() % LinesPerRecord != 0)
        return fail("neúplný záznam: " + std::to_string(lines.size()) + " řádků, záznam má 4");

    const int count = static_cast<int>(lines.size() / LinesPerRecord);
    for (std::size_t first = 0; first < lines.size(); first += LinesPerRecord) {
        ResultRecord record;
        // Records are numbered from 1, and each carries the file's total so a reader can tell the
        // last one.
        record.index = static_cast<int>(first / LinesPerRecord) + 1;
        record.count = count;
        record.durationSeconds = ParseDurationText(lines[first]);
        if (record.durationSeconds < 0)
            return fail(LineText(first) + ": " + Quoted(lines[first]) + " není doba testu");
        const std::string_view scoreLine = lines[first + 1];
        const int score = ParseRightAligned(scoreLine);
        // The score must equal ScoreText of itself exactly, so a differently padded number is
        // rejected even if it parses.
        if (score < 0 || score > QuestionCount || ScoreText(score) != scoreLine)
            return fail(LineText(first + 1) + ": skóre " + Quoted(scoreLine) + " není číslo 0 až 15");
        record.score = score;
        if (!NameOf(lines[first + 2], record.userName))
            return fail(LineText(first + 2) + ": jméno žáka nekončí mezerou");
        if (!NameOf(lines[first + 3], record.computerName))
            return fail(LineText(first + 3) + ": jméno počítače nekončí mezerou");
        parsed.records.push_back(std::move(record));
    }
    return parsed;
}

ClassResults ReadResultsFolders(const std::vector<std::filesystem::path>& folders)
{
    ClassResults results;
    for (const fs::path& folder : folders) {
        std::error_code error;
        // A missing folder is noted and the remaining folders are still read.
        if (!fs::is_directory(folder, error)) {
            results.bad.push_back({folder.string(), "složka neexistuje"});
            continue;
        }
        std::vector<fs::path> files;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
        // An error stops the walk; files found so far are still read and the folder is reported as
        // incomplete.
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::error_code typeError;
            // An entry whose type cannot be read is skipped without a report.
            if (it->is_regular_file(typeError) && IsResultsFileName(it->path()))
                files.push_back(it->path());
        }
        if (error)
            results.bad.push_back({folder.string(), "složku nejde celou projít: " + error.message()});
        // Sorting the paths gives the same row order on every run regardless of directory order.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
            ReadOne(file, results);
    }
    return results;
}

ResultsSummary Summarize(const std::vector<ResultRow>& rows)
{
    ResultsSummary summary;
    std::vector<int> scores;
    for (const ResultRow& row : rows) {
        // A file with three records contributes only its third to the summary.
        if (row.record.index != row.record.count)
            continue;
        const int score = row.record.score;
        scores.push_back(score);
        // The parser limits scores to 0..15, which the histogram index relies on.
        ++summary.histogram[static_cast<std::size_t>(score)];
        switch (VerdictBandFor(score)) {
        case VerdictBand::Top:
            ++summary.top;
            break;
        case VerdictBand::Middle:
            ++summary.middle;
            break;
        case VerdictBand::Bottom:
            ++summary.bottom;
            break;
        }
    }
    summary.count = static_cast<int>(scores.size());
    if (scores.empty())
        return summary;
    std::sort(scores.begin(), scores.end());
    double sum = 0;
    for (const int score : scores)
        sum += score;
    summary.mean = sum / static_cast<double>(scores.size());
    const std::size_t half = scores.size() / 2;
    // An odd count takes the middle score; for {3, 8, 10, 12} the median is (8 + 10) / 2 = 9.0.
    summary.median = scores.size() % 2 ? scores[half] : (scores[half - 1] + scores[half]) / 2.0;
    return summary;
}

std::string DecimalComma(double value, int decimals)
{
    char text[64];
    // to_chars, not printf: the C locale of a Qt program is the user's.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // A value too long for the buffer shows as "?" instead of a truncated number.
    if (error != std::errc())
        return "?";
    std::string result(text, end);
    // 2.5 with two decimals becomes "2.50" and then "2,50".
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

std::string LocalTimeText(std::int64_t secondsSinceEpoch)
{
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    // The program reads on one thread only, so localtime's shared result is safe here.
    const std::tm* local = std::localtime(&time);
    // A time that localtime cannot convert gives an empty cell.
    if (!local)
        return {};
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return std::string(text, length);
}

std::string RecordText(const ResultRecord& record)
{
    // The third of three records reads "3 z 3".
    return std::to_string(record.index) + " z " + std::to_string(record.count);
}

std::string ResultsCsv(const std::vector<ResultRow>& rows)
{
    std::string csv(Utf8Bom);
    csv += "Jméno;Počítač;Body;Doba (min);Čas souboru;Soubor;Záznam\r\n";
    for (const ResultRow& row : rows) {
        csv += CsvField(row.record.userName) + ';';
        csv += CsvField(row.record.computerName) + ';';
        csv += std::to_string(row.record.score) + ';';
        // The duration is shown in minutes: 90 seconds becomes "1,50".
        csv += DecimalComma(row.record.durationSeconds / 60.0, 2) + ';';
        csv += LocalTimeText(row.fileTime) + ';';
        csv += CsvField(row.file) + ';';
        csv += RecordText(row.record) + "\r\n";
    }
    return csv;
}

}  // namespace kvizomat
