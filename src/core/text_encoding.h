#pragma once

#include <cstddef>
#include <optional>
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

// The Windows-1250 byte of a code point, or nothing when it has none.
std::optional<char> Windows1250ByteOf(char32_t codePoint);

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// How a question or help file is read. Teachers' editors save UTF-8, older
// files are Windows-1250: a file is UTF-8 when it starts with the BOM, or
// when it is valid UTF-8 with at least one multi-byte sequence. Anything else
// is Windows-1250 byte for byte, so every older file reads as it always did
// (ASCII reads the same either way).
enum class TextEncoding { Windows1250, Utf8, Utf8WithBom };
TextEncoding DetectTextEncoding(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);
// True when the bytes hold at least one byte above 0x7F.
bool HasNonAscii(std::string_view bytes);

// Valid sequences as they are, each malformed one as U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

// A whole text by the rule above, as UTF-8; the BOM is dropped.
std::string DecodeText(std::string_view bytes);

// One step through UTF-8 from a byte above 0x7F: reads the code point at
// `i` and moves past it. (An ASCII byte counts as malformed here.)
// A malformed sequence gives false and moves past its longest valid prefix,
// at least one byte.
bool NextUtf8CodePoint(std::string_view utf8, std::size_t& i, char32_t& codePoint);

}  // namespace kvizomat
