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
    std::string name(userName);
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            c = '_';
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
        bytes += EncodeWindows1250(line);
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace kvizomat
