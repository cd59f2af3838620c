#pragma once

#include <string>
#include <string_view>

namespace kvizomat {

// Files are Windows-1250; inside the program text is UTF-8. The five bytes
// that Windows-1250 leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) decode to
// the C1 control characters of the same value, so every byte round-trips.
std::string DecodeWindows1250(std::string_view bytes);

// A character with no Windows-1250 byte, and a malformed UTF-8 sequence,
// is written as "?".
std::string EncodeWindows1250(std::string_view utf8);

}  // namespace kvizomat
