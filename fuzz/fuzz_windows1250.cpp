// The Windows-1250 codec: every byte string survives decoding and encoding
// unchanged, and encoding any byte string, malformed UTF-8 included, gives one
// byte per character.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_encoding.h"
#include "fuzz_check.h"

namespace {

// The number of characters of well-formed UTF-8, or -1.
long Utf8Length(std::string_view text)
{
    long characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            c = lead & 0x07;
        } else {
            return -1;
        }
        if (i + length > text.size())
            return -1;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return -1;
            c = (c << 6) | (next & 0x3F);
        }
        if ((length == 3 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)))
            return -1;
        i += length;
    }
    return characters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Bytes -> text -> bytes is exact, and the text is well-formed UTF-8.
    const std::string text = kvizomat::DecodeWindows1250(bytes);
    FUZZ_CHECK(Utf8Length(text) == static_cast<long>(size));
    FUZZ_CHECK(kvizomat::EncodeWindows1250(text) == bytes);

    // The same bytes taken as UTF-8: never more bytes out than in, well-formed
    // text gives one byte per character, and encoding what decoding gives
    // back is stable.
    const std::string encoded = kvizomat::EncodeWindows1250(bytes);
    FUZZ_CHECK(encoded.size() <= size);
    if (const long characters = Utf8Length(bytes); characters >= 0)
        FUZZ_CHECK(encoded.size() == static_cast<std::size_t>(characters));
    FUZZ_CHECK(kvizomat::EncodeWindows1250(kvizomat::DecodeWindows1250(encoded)) == encoded);
    return 0;
}
