/*
 * Converts between Windows-1250 bytes and UTF-8 text, and decides which of the two a file's bytes
 * are. Three tables are built at compile time from UpperHalf: Utf8Table holds each upper byte's
 * UTF-8 form, ExtraLength how many bytes that form adds, and ReverseTable the same pairs sorted by
 * code point for encoding. Runs of ASCII are skipped eight bytes at a time by testing each byte's
 * top bit. NextUtf8CodePoint is the one UTF-8 reader, and encoding, validation, sanitising and
 * detection all go through it.
 */
#include "core/text_encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace kvizomat {
namespace {

// Code points of the bytes 0x80..0xFF. The five bytes that Windows-1250 leaves
// undefined keep their own value, so decoding never loses a byte.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};

// One character's UTF-8 bytes. An UpperHalf code point fits in 16 bits, so three bytes suffice,
// and length is 2 or 3.
struct Utf8Sequence {
    char bytes[3];
    unsigned char length;
};

constexpr std::array<Utf8Sequence, 128> MakeUtf8Table()
{
    std::array<Utf8Sequence, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char32_t c = UpperHalf[i];
        auto& sequence = table[i];
        // Below U+0800, two bytes carry 5 and 6 bits. Above it, three bytes carry 4, 6 and 6 bits:
        // U+20AC gives 0xE2 0x82 0xAC.
        if (c < 0x800) {
            sequence.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            sequence.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            sequence.length = 2;
        } else {
            sequence.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            sequence.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            sequence.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
            sequence.length = 3;
        }
    }
    return table;
}
constexpr std::array<Utf8Sequence, 128> Utf8Table = MakeUtf8Table();

// Extra UTF-8 bytes per input byte, indexed by the whole byte so that the
// length pass needs no branch.
constexpr std::array<unsigned char, 256> MakeExtraLength()
{
    // Entries 0..127 stay zero, so ASCII bytes add nothing; each upper byte adds its sequence
    // length less one.
    std::array<unsigned char, 256> extra{};
    for (std::size_t i = 0; i < 128; ++i)
        extra[128 + i] = static_cast<unsigned char>(Utf8Table[i].length - 1);
    return extra;
}
constexpr std::array<unsigned char, 256> ExtraLength = MakeExtraLength();

struct ReverseEntry {
    char16_t codePoint;
    unsigned char byte;
};

// Pairs each code point with the byte that decodes to it and sorts the pairs, so that
// Windows1250ByteOf can search them by halves.
constexpr std::array<ReverseEntry, 128> MakeReverseTable()
{
    std::array<ReverseEntry, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {UpperHalf[i], static_cast<unsigned char>(128 + i)};
    std::sort(table.begin(), table.end(),
              [](const ReverseEntry& a, const ReverseEntry& b) { return a.codePoint < b.codePoint; });
    return table;
}
constexpr std::array<ReverseEntry, 128> ReverseTable = MakeReverseTable();

// One top bit per byte: a word ANDed with this is non-zero exactly when one of its eight bytes is
// above 0x7F.
constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
// The word scans find a byte by the lowest marked bit.
static_assert(std::endian::native == std::endian::little);

std::uint64_t LoadWord(const void* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The index of the first byte above 0x7F, or the size when there is none (0 for empty input). For
// "abcdefgh\xE1x" the word loop passes 8 bytes and the byte loop stops at once, giving 8.
std::size_t FirstNonAscii(std::string_view bytes)
{
    const char* const begin = bytes.data();
    const char* p = begin;
    const char* const end = begin + bytes.size();
    while (end - p >= 8 && !(LoadWord(p) & HighBits))
        p += 8;
    while (p != end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return static_cast<std::size_t>(p - begin);
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::optional<char> Windows1250ByteOf(char32_t codePoint)
{
    if (codePoint < 0x80)
        return static_cast<char>(codePoint);
    const auto found = std::lower_bound(
        ReverseTable.begin(), ReverseTable.end(), codePoint,
        [](const ReverseEntry& entry, char32_t c) { return entry.codePoint < c; });
    // lower_bound gives the first entry not below the code point, which may be a larger one; only
    // an equal entry has a byte.
    if (found != ReverseTable.end() && found->codePoint == codePoint)
        return static_cast<char>(found->byte);
    return std::nullopt;
}

// A malformed sequence (bad lead byte, overlong form, surrogate, beyond
// U+10FFFF, cut short) consumes its maximal valid prefix, so that it counts
// as one bad character.
bool NextUtf8CodePoint(std::string_view utf8, std::size_t& i, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = 0;
    // The second byte's range rejects what the lead alone cannot. After E0, below A0 is overlong;
    // after ED, above 9F is a surrogate; after F0, below 90 is overlong; after F4, above 8F lies
    // past U+10FFFF. C0, C1 and F5..FF fall to the last branch.
    unsigned char secondMin = 0x80, secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            secondMin = 0xA0;
        else if (lead == 0xED)
            secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            secondMin = 0x90;
        else if (lead == 0xF4)
            secondMax = 0x8F;
    } else {
        // A bad lead byte, ASCII included, is consumed alone.
        ++i;
        return false;
    }
    ++i;
    for (int k = 1; k < length; ++k) {
        // Cut short by the end: the lead and the valid bytes so far are consumed, and i stops at
        // the size.
        if (i == utf8.size())
            return false;
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const bool valid = k == 1 ? byte >= secondMin && byte <= secondMax : IsContinuation(byte);
        // The unfitting byte is not consumed, so it starts the next character: for "\xE2\x82A", i
        // stops at the A, which survives.
        if (!valid)
            return false;
        codePoint = (codePoint << 6) | (byte & 0x3F);
        ++i;
    }
    return true;
}

std::string DecodeWindows1250(std::string_view bytes)
{
    const std::size_t first = FirstNonAscii(bytes);
    // The text is all ASCII, so it is already its own UTF-8 form.
    if (first == bytes.size())
        return std::string(bytes);

    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();

    // Size the text exactly first: question files can be megabytes, and a
    // worst-case reservation would triple their footprint. Only the bytes
    // with the top bit set add to the length.
    std::size_t length = bytes.size();
    const unsigned char* in = begin + first;
    // Each marked bit names one upper byte, and countr_zero over 8 gives its place in the word:
    // bit 23 means byte 2. Clearing the lowest bit moves on to the next one.
    for (; end - in >= 8; in += 8) {
        for (std::uint64_t high = LoadWord(in) & HighBits; high; high &= high - 1)
            length += ExtraLength[in[std::countr_zero(high) >> 3]];
    }
    for (; in != end; ++in)
        length += ExtraLength[*in];

    std::string text(length, '\0');
    char* out = text.data();
    std::memcpy(out, bytes.data(), first);
    out += first;
    in = begin + first;
    // Whole words are stored even when only their first bytes are ASCII:
    // every byte becomes at least one, so the output has at least as much
    // room left as the input has bytes.
    while (end - in >= 8) {
        const std::uint64_t word = LoadWord(in);
        const std::uint64_t high = word & HighBits;
        std::memcpy(out, &word, sizeof word);
        if (!high) {
            in += 8;
            out += 8;
            continue;
        }
        // The word's leading ASCII bytes were already copied by the store above, so the pointers
        // just pass them. After one upper byte is translated, the rest of the word is loaded again
        // on the next turn.
        const std::size_t ascii = static_cast<std::size_t>(std::countr_zero(high) >> 3);
        in += ascii;
        out += ascii;
        // The length is 2 or 3, so the first two bytes are always written.
        const Utf8Sequence& sequence = Utf8Table[*in++ - 0x80];
        out[0] = sequence.bytes[0];
        out[1] = sequence.bytes[1];
        if (sequence.length == 3)
            out[2] = sequence.bytes[2];
        out += sequence.length;
    }
    for (; in != end; ++in) {
        if (*in < 0x80) {
            *out++ = static_cast<char>(*in);
            continue;
        }
        const Utf8Sequence& sequence = Utf8Table[*in - 0x80];
        out[0] = sequence.bytes[0];
        out[1] = sequence.bytes[1];
        if (sequence.length == 3)
            out[2] = sequence.bytes[2];
        out += sequence.length;
    }
    return text;
}

std::string EncodeWindows1250(std::string_view utf8)
{
    std::string bytes;
    // Each output byte consumes at least one input byte, so this size is never outgrown.
    bytes.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            bytes.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        // NextUtf8CodePoint moves i even on failure, so the loop always advances. A malformed
        // sequence gives one "?": "\xE2\x82" at the end gives one "?", not two.
        const bool valid = NextUtf8CodePoint(utf8, i, codePoint);
        bytes.push_back(valid ? Windows1250ByteOf(codePoint).value_or('?') : '?');
    }
    return bytes;
}

bool HasNonAscii(std::string_view bytes)
{
    return FirstNonAscii(bytes) != bytes.size();
}

bool IsValidUtf8(std::string_view bytes)
{
    // Empty or all-ASCII input is valid. Each ASCII run is passed by calling FirstNonAscii on the
    // rest, whose result counts from i.
    std::size_t i = FirstNonAscii(bytes);
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            i += FirstNonAscii(bytes.substr(i));
            continue;
        }
        char32_t codePoint = 0;
        if (!NextUtf8CodePoint(bytes, i, codePoint))
            return false;
    }
    return true;
}

std::string SanitizeUtf8(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string text;
    // A one-byte malformed sequence grows to three bytes, so the text can outgrow its input.
    text.reserve(bytes.size() + 8);
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            text.push_back(bytes[i++]);
            continue;
        }
        const std::size_t start = i;
        char32_t codePoint = 0;
        // A valid sequence is copied from the input as it was, not re-encoded from codePoint.
        if (NextUtf8CodePoint(bytes, i, codePoint))
            text.append(bytes.substr(start, i - start));
        else
            text.append("\xEF\xBF\xBD");
    }
    return text;
}

TextEncoding DetectTextEncoding(std::string_view bytes)
{
    // The BOM decides even when the bytes after it are not valid UTF-8; DecodeText sanitises them.
    if (bytes.starts_with(Utf8Bom))
        return TextEncoding::Utf8WithBom;
    // Pure ASCII counts as Windows-1250, which reads it the same. "\xC3\xA1" is valid UTF-8 and so
    // Utf8; a lone "\xE1" is not, and so is Windows1250.
    return HasNonAscii(bytes) && IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1250;
}

std::string DecodeText(std::string_view bytes)
{
    switch (DetectTextEncoding(bytes)) {
    case TextEncoding::Utf8WithBom:
        // Only this branch sanitises, because the bytes after a BOM were never checked.
        return SanitizeUtf8(bytes.substr(Utf8Bom.size()));
    case TextEncoding::Utf8:
        // Detection has already proved these bytes valid, so they are returned as they are.
        return std::string(bytes);
    case TextEncoding::Windows1250:
        break;
    }
    return DecodeWindows1250(bytes);
}

}  // namespace kvizomat
