// The results file's name and bytes, for any user name and any log lines: the
// name stays one harmless entry of the results folder, and every line of the
// file ends in CR LF.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/evaluation.h"
#include "core/result_log.h"
#include "fuzz_check.h"

namespace {

bool IsControl(std::string_view name, std::size_t i)
{
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x20 || byte == 0x7F)
        return true;
    // U+0080..U+009F in UTF-8.
    return byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80
           && static_cast<unsigned char>(name[i + 1]) <= 0x9F;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string scoreText = kvizomat::ScoreText(data[0] % 16);
    // The rest: the user name, then the log lines, split at 0xFF.
    std::vector<std::string> fields(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF)
            fields.emplace_back();
        else
            fields.back().push_back(static_cast<char>(data[i]));
    }

    const std::string name = kvizomat::ResultsFileName(fields[0], scoreText);
    FUZZ_CHECK(name != "." && name != "..");
    FUZZ_CHECK(name.size() >= 4 && name.compare(name.size() - 4, 4, ".dll") == 0);
    for (std::size_t i = 0; i < name.size(); ++i) {
        FUZZ_CHECK(name[i] != '/' && name[i] != '\\');
        FUZZ_CHECK(!IsControl(name, i));
    }

    std::vector<std::string> log(fields.begin(), fields.end());
    log.push_back(kvizomat::UserLogLine(fields[0]));
    const std::string bytes = kvizomat::ResultsFileBytes(log);
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            FUZZ_CHECK(i + 1 < bytes.size() && bytes[i + 1] == '\n');
            ++lineEnds;
            ++i;
        } else {
            FUZZ_CHECK(bytes[i] != '\n');
        }
    }
    FUZZ_CHECK(lineEnds == log.size());
    FUZZ_CHECK(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
    return 0;
}
