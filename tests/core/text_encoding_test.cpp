/*
 * Checks the Windows-1250 codec and the rule that picks an encoding for text files. Decode turns
 * each byte into one UTF-8 character and Encode reverses it, writing '?' where no byte exists. The
 * tests show all 256 bytes round-trip to distinct characters and that a byte decodes the same
 * whatever surrounds it. DetectTextEncoding chooses UTF-8 with BOM, plain UTF-8 or Windows-1250,
 * and DecodeText decodes by that choice.
 */
#include "core/text_encoding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kvizomat {
namespace {

TEST(Windows1250, EveryByteRoundTrips)
{
    std::string all;
    std::set<std::string> distinct;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string decoded = DecodeWindows1250(byte);
        EXPECT_EQ(EncodeWindows1250(decoded), byte) << "byte " << b;
        distinct.insert(decoded);
        all += byte;
    }
    // With 256 distinct results no two bytes share a character, which Encode needs in order to
    // invert Decode exactly.
    EXPECT_EQ(distinct.size(), 256u);
    // One string of all 256 bytes runs the multi-byte path as well, not only single-byte calls.
    EXPECT_EQ(EncodeWindows1250(DecodeWindows1250(all)), all);
}

struct Mapping {
    unsigned char byte;
    const char* utf8;
};

TEST(Windows1250, KnownMappingsBothWays)
{
    // The undefined bytes 0x81, 0x83, 0x88, 0x90 and 0x98 map to the C1 control of the same
    // number, so they round-trip instead of turning into '?'.
    const Mapping mappings[] = {
        {0x41, "A"},       {0x80, "€"},       {0x81, "\u0081"}, {0x83, "\u0083"}, {0x88, "\u0088"},
        {0x8A, "Š"},       {0x8D, "Ť"},       {0x8E, "Ž"},      {0x90, "\u0090"}, {0x96, "–"},
        {0x98, "\u0098"},  {0x9A, "š"},       {0x9E, "ž"},      {0xA0, "\u00A0"}, {0xA1, "ˇ"},
        {0xC8, "Č"},       {0xCC, "Ě"},       {0xD8, "Ř"},      {0xD9, "Ů"},      {0xE1, "á"},
        {0xE8, "č"},       {0xEC, "ě"},       {0xED, "í"},      {0xF8, "ř"},      {0xF9, "ů"},
        {0xFD, "ý"},       {0xFF, "˙"},
    };
    for (const Mapping& mapping : mappings) {
        const std::string byte(1, static_cast<char>(mapping.byte));
        SCOPED_TRACE(mapping.utf8);
        EXPECT_EQ(DecodeWindows1250(byte), mapping.utf8);
        EXPECT_EQ(EncodeWindows1250(mapping.utf8), byte);
    }
}

TEST(Windows1250, DecodesMixedText)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string utf8;
    };
    // Non-ASCII bytes are placed first, after a long ASCII run, and last. NUL and control bytes
    // pass unchanged both ways, so these strings need explicit lengths.
    const Case cases[] = {
        {"empty", "", ""},
        {"ascii only, longer than a word", "Which of these is an input device?", "Which of these is an input device?"},
        {"accent first", "\xD8\x65\x9A\x65n\xED", "Řešení"},
        {"accent after a long ascii run", "Ot\xE1zka: P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl",
         "Otázka: Příliš žluťoučký kůň úpěl"},
        {"accent last", "abcdefghijklmnop\xE8", "abcdefghijklmnopč"},
        {"three-byte characters", "\x84uvozovky\x93 \x80 \x85", "„uvozovky“ € …"},
        {"NUL and control bytes pass", std::string("a\0\x01\x7F", 4), std::string("a\0\x01\x7F", 4)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeWindows1250(c.bytes), c.utf8) << c.name;
        EXPECT_EQ(EncodeWindows1250(c.utf8), c.bytes) << c.name;
    }
}

TEST(Windows1250, TextDecodesAsItsBytesDo)
{
    // Runs of ASCII and of two- and three-byte characters, at every length
    // and offset, so that each byte sits at each place of a word.
    const std::string mix = "ab\xE8\x9A\x80\x84xyz12345\xF8\xED\xFF\x96qrstuvwxyz\xC8\x85\x8A!";
    for (std::size_t start = 0; start < mix.size(); ++start) {
        // Every slice of mix is tested, empty ones included, and each must equal the byte-by-byte
        // decoding.
        for (std::size_t length = 0; start + length <= mix.size(); ++length) {
            const std::string bytes = mix.substr(start, length);
            std::string expected;
            for (const char byte : bytes)
                expected += DecodeWindows1250(std::string(1, byte));
            // ASSERT ends the test at the first bad slice instead of repeating the failure across
            // hundreds of slices.
            ASSERT_EQ(DecodeWindows1250(bytes), expected) << "from " << start << ", " << length << " bytes";
        }
    }
}

TEST(Windows1250, UnmappableAndMalformedBecomeQuestionMarks)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string bytes;
    };
    // A character with no byte gives one '?' (U+0080 included, even though byte 0x80 is the euro).
    // In malformed UTF-8, each byte of an overlong, surrogate or out-of-range form gets its own
    // '?', while a cut-short sequence gives one. Reading resumes right after the bad part, so a
    // valid sequence that follows still maps to its byte.
    const Case cases[] = {
        {"no Windows-1250 byte", "日本 ok", "?? ok"},
        {"Latin-1 letter outside the table", "Àß", "?\xDF"},
        {"U+0080 is not the euro byte", "\u0080", "?"},
        {"four-byte character is one mark", "a😀b", "a?b"},
        {"lone continuation byte", "a\x80z", "a?z"},
        {"cut-short two-byte sequence", "x\xC5", "x?"},
        {"cut-short sequence before ascii", "\xC5(", "?("},
        {"cut-short three-byte sequence", "\xE2\x82", "?"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"overlong three-byte form", "\xE0\x80\xAF", "???"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"invalid lead bytes", "\xF8\xFF", "??"},
        {"valid after invalid", "\xFF\xC5\x99", "?\xF8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeWindows1250(c.utf8), c.bytes) << c.name;
}


// Question and help files: UTF-8 when it says so by its BOM or is valid UTF-8
// with a multi-byte sequence; everything else is Windows-1250 as before.
TEST(TextEncodingRule, DetectsAndDecodes)
{
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        std::string text;
    };
    // A BOM wins, is stripped, and each broken sequence after it becomes U+FFFD. Without a BOM,
    // the whole file must be valid UTF-8 and contain a multi-byte sequence. ASCII-only text and
    // any file with one stray byte count as Windows-1250, even if the earlier UTF-8 then decodes
    // as pairs of odd letters. A BOM later in the file is just content, and Windows-1250 pairs
    // that happen to form valid UTF-8 are read as UTF-8.
    const Case cases[] = {
        {"empty", "", TextEncoding::Windows1250, ""},
        {"ASCII only reads the same either way", "Which device?\r\n", TextEncoding::Windows1250,
         "Which device?\r\n"},
        {"Windows-1250 Czech", "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD", TextEncoding::Windows1250,
         "Příliš žluťoučký"},
        {"UTF-8 Czech", "Příliš žluťoučký kůň", TextEncoding::Utf8, "Příliš žluťoučký kůň"},
        {"UTF-8 four-byte character", "smile \xF0\x9F\x98\x80", TextEncoding::Utf8, "smile \xF0\x9F\x98\x80"},
        {"UTF-8 with BOM", "\xEF\xBB\xBFOt\xC3\xA1zka", TextEncoding::Utf8WithBom, "Otázka"},
        {"BOM and ASCII", "\xEF\xBB\xBF" "abc", TextEncoding::Utf8WithBom, "abc"},
        {"BOM only", "\xEF\xBB\xBF", TextEncoding::Utf8WithBom, ""},
        {"BOM with a broken sequence keeps UTF-8", "\xEF\xBB\xBFp\xC3\xA1n\xE8", TextEncoding::Utf8WithBom,
         "pán\xEF\xBF\xBD"},
        {"valid UTF-8 then one stray byte falls back", "pán \xE8", TextEncoding::Windows1250,
         "pĂˇn č"},
        {"sequence cut at the end falls back", "ab\xC5", TextEncoding::Windows1250, "abĹ"},
        {"overlong form is not UTF-8", "\xC0\xAF", TextEncoding::Windows1250, "ŔŻ"},
        {"surrogate is not UTF-8", "\xED\xA0\x80", TextEncoding::Windows1250, "í\u00A0€"},
        {"BOM later in the file is not a BOM", "a\xEF\xBB\xBF", TextEncoding::Utf8, "a\xEF\xBB\xBF"},
        // Windows-1250 letters that happen to pair up as UTF-8: "Ă" + "ˇ".
        {"Windows-1250 pair forming UTF-8", "\xC3\xA1", TextEncoding::Utf8, "á"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectTextEncoding(c.bytes), c.encoding);
        EXPECT_EQ(DecodeText(c.bytes), c.text);
    }
}

TEST(TextEncodingRule, SanitizeReplacesEachBrokenSequenceOnce)
{
    // A cut sequence counts as one broken unit and gives one U+FFFD, while each stray continuation
    // byte gets its own. A lead byte past U+10FFFF and the continuation after it give two.
    EXPECT_EQ(SanitizeUtf8("a\xE2\x82" "b"), "a\xEF\xBF\xBD" "b");      // cut three-byte sequence
    EXPECT_EQ(SanitizeUtf8("\x80\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD");   // two stray continuations
    EXPECT_EQ(SanitizeUtf8("\xF5\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD");   // lead beyond U+10FFFF
    EXPECT_EQ(SanitizeUtf8("ok \xC5\xA1"), "ok \xC5\xA1");
    // Whatever the garbage, the output must be valid UTF-8.
    EXPECT_TRUE(IsValidUtf8(SanitizeUtf8("\xFF\xC3\x28\xE0\x80\x80")));
}

TEST(TextEncodingRule, Windows1250ByteOfCharacters)
{
    // Windows1250ByteOf maps a code point to its byte or returns an empty optional: ä has a byte,
    // while ø and characters beyond the BMP have none.
    EXPECT_EQ(Windows1250ByteOf(U'ř'), '\xF8');
    EXPECT_EQ(Windows1250ByteOf(U'€'), '\x80');
    EXPECT_EQ(Windows1250ByteOf(U'A'), 'A');
    EXPECT_EQ(Windows1250ByteOf(U'ä'), '\xE4');
    EXPECT_FALSE(Windows1250ByteOf(U'ø').has_value());
    EXPECT_FALSE(Windows1250ByteOf(U'😀').has_value());
}

}  // namespace
}  // namespace kvizomat
