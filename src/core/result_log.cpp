/*
 * Builds what an evaluation leaves in the results folder: the user and computer lines of the log,
 * a results file name made from the user name and score text, and the log's bytes for that file.
 */
#include "core/result_log.h"

#include "core/text_encoding.h"

namespace kvizomat {

std::string UserLogLine(std::string_view userName)
{
    return std::string(userName) + ' ';
}

std::string ComputerLogLine(std::string_view computerName)
{
    return std::string(computerName) + ' ';
}

std::string ResultsFileName(std::string_view userName, std::string_view scoreText)
{
    std::string name;
    name.reserve(userName.size() + 8);
    for (std::size_t i = 0; i < userName.size(); ++i) {
        const char c = userName[i];
        const auto byte = static_cast<unsigned char>(c);
        // U+0080..U+009F, the C1 controls, are two bytes in UTF-8.
        const bool c1Control = byte == 0xC2 && i + 1 < userName.size()
                               && static_cast<unsigned char>(userName[i + 1]) <= 0x9F
                               && static_cast<unsigned char>(userName[i + 1]) >= 0x80;
        // The two-byte C1 pair becomes a single "_", because i skips its second byte:
        // "Jan\xC2\x85" gives "Jan_".
        if (c1Control)
            ++i;
        name += c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F || c1Control ? '_' : c;
    }
    name += '_';
    name += scoreText;
    name += ".dll";
    return name;
}

std::string ResultsFileBytes(const std::vector<std::string>& resultLog)
{
    std::string bytes;
    for (const std::string& line : resultLog) {
        // Encoding comes first, so the CR and LF search works on single bytes; a character that
        // Windows-1250 lacks is already "?" here.
        std::string encoded = EncodeWindows1250(line);
        // A line break inside a line (a name can hold one) would split it.
        for (char& c : encoded)
            if (c == '\r' || c == '\n')
                c = ' ';
        bytes += encoded;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace kvizomat
