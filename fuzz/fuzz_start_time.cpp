// The start-time text and the question-set selection, over any time-format
// pattern and any time: the selection always gives a set from 1 to 5, and for
// the designed formats it follows the last digit of the seconds.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/clock_text.h"
#include "core/question_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const kvizomat::TimeOfDay time{data[0] % 24, data[1] % 60, data[2] % 60};
    // The rest: pattern, AM designator and PM designator, split at 0xFF.
    std::string parts[3];
    int part = 0;
    for (std::size_t i = 4; i < size; ++i) {
        if (data[i] == 0xFF && part < 2)
            ++part;
        else
            parts[part].push_back(static_cast<char>(data[i]));
    }
    kvizomat::TimeFormat format{parts[0], parts[1], parts[2]};

    const std::string text = kvizomat::StartTimeText(time, format);
    FUZZ_CHECK(!text.empty() && text.back() == ' ');
    const int set = kvizomat::SelectQuestionSet(text);
    FUZZ_CHECK(set >= 1 && set <= kvizomat::QuestionSetCount);
    const int anySet = kvizomat::SelectQuestionSet(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(anySet >= 1 && anySet <= kvizomat::QuestionSetCount);

    // The designed formats, with a designator behind the time in the 12-hour
    // ones: always the last digit of the seconds.
    static const char* const designed[] = {"h:mm:ss", "hh:mm:ss", "H:mm:ss", "HH:mm:ss", "h:mm:ss AP", "hh:mm:ss ap"};
    format.pattern = designed[data[3] % 6];
    const int digit = time.second % 10;
    const int expected = digit == 0 ? 5 : (digit - 1) % 5 + 1;
    FUZZ_CHECK(kvizomat::SelectQuestionSet(kvizomat::StartTimeText(time, format)) == expected);

    // The remaining-time text for any count keeps its frame.
    std::int32_t elapsed = 0;
    for (int i = 0; i < 4; ++i)
        elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed) << 8 | data[i]);
    if (elapsed > INT32_MIN + kvizomat::TimeLimitSeconds) {
        const std::string remaining = kvizomat::RemainingTimeText(kvizomat::TimeLimitSeconds - elapsed);
        FUZZ_CHECK(remaining.rfind("Zbývající čas:", 0) == 0);
        FUZZ_CHECK(remaining.size() >= 2 && remaining.compare(remaining.size() - 2, 2, " s") == 0);
    }
    return 0;
}
