#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvizomat {

// Lines 3 and 4 of an evaluation's four result-log lines: the name and one blank.
std::string UserLogLine(std::string_view userName);
std::string ComputerLogLine(std::string_view computerName);

// User name, "_", score text, ".dll". "/", "\", NUL and control characters
// (C1 too) of the user name become "_", so the name can never leave the
// results folder.
std::string ResultsFileName(std::string_view userName, std::string_view scoreText);

// The name of the folder inside the program's folder.
inline constexpr std::string_view ResultsFolderName = "results";

// The whole result log, each line followed by CR LF, in Windows-1250. A CR or
// LF inside a line becomes a blank, so that each line stays one line.
std::string ResultsFileBytes(const std::vector<std::string>& resultLog);

}  // namespace kvizomat
