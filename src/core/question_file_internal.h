#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kvizomat::internal {

// How much of a question file is read at a time. A file this size or smaller
// is read in one go; a larger one never sits in memory whole next to its
// decoded lines.
inline constexpr std::size_t QuestionFileChunkBytes = 256 * 1024;

// LoadQuestionSource reading at most `chunkBytes` at a time (more only while
// one line is longer than that). Tests pass tiny chunks so that chunk borders
// fall everywhere.
std::vector<std::string> LoadQuestionSource(const std::filesystem::path& file, std::size_t chunkBytes);

}  // namespace kvizomat::internal
