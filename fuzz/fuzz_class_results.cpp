// The teacher's reading of results files: any bytes give records or a reason,
// never both and never neither, and the records are sane; a file as the
// pupil's program writes it always reads back with its score and duration.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/class_results.h"
#include "core/evaluation.h"
#include "core/result_log.h"
#include "fuzz_check.h"

namespace {

void CheckParsed(const kvizomat::ParsedResultsFile& parsed, std::string_view bytes)
{
    FUZZ_CHECK(parsed.error.empty() != parsed.records.empty());
    if (!parsed.error.empty())
        return;
    FUZZ_CHECK(bytes.size() <= kvizomat::MaxResultsFileBytes);
    std::size_t lineEnds = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos; at = bytes.find("\r\n", at + 2))
        ++lineEnds;
    FUZZ_CHECK(lineEnds == 4 * parsed.records.size());
    const int count = static_cast<int>(parsed.records.size());
    for (int i = 0; i < count; ++i) {
        const kvizomat::ResultRecord& record = parsed.records[static_cast<std::size_t>(i)];
        FUZZ_CHECK(record.score >= 0 && record.score <= 15);
        FUZZ_CHECK(record.durationSeconds >= 0);
        FUZZ_CHECK(record.index == i + 1 && record.count == count);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckParsed(kvizomat::ParseResultsFile(bytes), bytes);

    // The same input as an evaluation: a score, a time and the two names.
    if (size < 3)
        return 0;
    const int score = data[0] % 16;
    const int seconds = (data[1] * 256 + data[2]) % 901;
    // The system gives both names as C strings, so neither holds a NUL.
    const std::string_view names = bytes.substr(3);
    const std::size_t split = names.find('\0');
    const std::string_view user = names.substr(0, split);
    std::string_view computer = split == std::string_view::npos ? std::string_view() : names.substr(split + 1);
    computer = computer.substr(0, computer.find('\0'));
    const std::vector<std::string> log = {
        seconds >= 900 ? kvizomat::FullTimeDurationText() : kvizomat::MeasuredDurationText(seconds),
        kvizomat::ScoreText(score), kvizomat::UserLogLine(user), kvizomat::ComputerLogLine(computer)};
    const std::string file = kvizomat::ResultsFileBytes(log);
    const kvizomat::ParsedResultsFile parsed = kvizomat::ParseResultsFile(file);
    CheckParsed(parsed, file);
    FUZZ_CHECK(parsed.records.size() == 1);
    FUZZ_CHECK(parsed.records[0].score == score);
    FUZZ_CHECK(parsed.records[0].durationSeconds == seconds);
    return 0;
}
