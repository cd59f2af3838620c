#pragma once

#include <cstdint>
#include <string>

namespace kvizomat {

// Decimal form (minus sign when negative) padded on the left with blanks to
// at least `width` characters; never cut.
std::string RightAligned(std::int64_t value, int width);

}  // namespace kvizomat
