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
    EXPECT_EQ(distinct.size(), 256u);
    EXPECT_EQ(EncodeWindows1250(DecodeWindows1250(all)), all);
}

struct Mapping {
    unsigned char byte;
    const char* utf8;
};

TEST(Windows1250, KnownMappingsBothWays)
{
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
        for (std::size_t length = 0; start + length <= mix.size(); ++length) {
            const std::string bytes = mix.substr(start, length);
            std::string expected;
            for (const char byte : bytes)
                expected += DecodeWindows1250(std::string(1, byte));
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

}  // namespace
}  // namespace kvizomat
