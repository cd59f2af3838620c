// How a question or help file is read: the encoding follows the rule (a BOM,
// or valid UTF-8 with a multi-byte sequence, else Windows-1250), the text
// always comes out as valid UTF-8, and a Windows-1250 file keeps every byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_encoding.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using kvizomat::TextEncoding;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TextEncoding encoding = kvizomat::DetectTextEncoding(bytes);
    const bool bom = bytes.substr(0, kvizomat::Utf8Bom.size()) == kvizomat::Utf8Bom;

    bool nonAscii = false;
    for (const char c : bytes)
        nonAscii = nonAscii || static_cast<unsigned char>(c) > 0x7F;
    FUZZ_CHECK(kvizomat::HasNonAscii(bytes) == nonAscii);

    if (bom)
        FUZZ_CHECK(encoding == TextEncoding::Utf8WithBom);
    else if (nonAscii && kvizomat::IsValidUtf8(bytes))
        FUZZ_CHECK(encoding == TextEncoding::Utf8);
    else
        FUZZ_CHECK(encoding == TextEncoding::Windows1250);

    const std::string text = kvizomat::DecodeText(bytes);
    FUZZ_CHECK(kvizomat::IsValidUtf8(text));
    switch (encoding) {
    case TextEncoding::Windows1250:
        FUZZ_CHECK(text == kvizomat::DecodeWindows1250(bytes));
        FUZZ_CHECK(kvizomat::EncodeWindows1250(text) == bytes);
        if (!nonAscii)
            FUZZ_CHECK(text == bytes);
        break;
    case TextEncoding::Utf8:
        FUZZ_CHECK(text == bytes);
        break;
    case TextEncoding::Utf8WithBom:
        FUZZ_CHECK(text == kvizomat::SanitizeUtf8(bytes.substr(kvizomat::Utf8Bom.size())));
        break;
    }
    // Sanitising leaves valid UTF-8 as it is and always gives valid UTF-8.
    const std::string sanitized = kvizomat::SanitizeUtf8(bytes);
    FUZZ_CHECK(kvizomat::IsValidUtf8(sanitized));
    if (kvizomat::IsValidUtf8(bytes))
        FUZZ_CHECK(sanitized == bytes);
    return 0;
}
