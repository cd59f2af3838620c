/*
 * Right-aligns an integer: std::to_chars writes its decimal digits into a stack buffer, and blanks
 * fill the text up to the width.
 */
#include "core/number_format.h"

#include <charconv>

namespace kvizomat {

std::string RightAligned(std::int64_t value, int width)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;  // 24 characters hold every 64-bit value
    const auto length = static_cast<int>(end - digits);
    std::string text;
    if (width > length)
        text.assign(static_cast<std::size_t>(width - length), ' ');
    text.append(digits, end);
    return text;
}

}  // namespace kvizomat
