#include "core/question_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#include "core/text_encoding.h"

namespace kvizomat {
namespace {

namespace fs = std::filesystem;

// The next `c` at or after `p`, or `end`. memchr scans a word or more at a
// time, which keeps megabyte files cheap.
const char* Find(const char* p, const char* end, char c)
{
    if (p == end)
        return end;
    const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return found ? static_cast<const char*>(found) : end;
}

template <typename Visit>
void ForEachLine(std::string_view bytes, Visit&& visit)
{
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // Each kind of line end is looked for again only once it has been passed,
    // so a file without CRs (or without LFs) is searched for them once.
    const char* nextLf = Find(p, end, '\n');
    const char* nextCr = Find(p, end, '\r');
    while (p != end) {
        if (nextLf < p)
            nextLf = Find(p, end, '\n');
        if (nextCr < p)
            nextCr = Find(p, end, '\r');
        const char* const lineEnd = std::min(nextLf, nextCr);
        visit(std::string_view(p, static_cast<std::size_t>(lineEnd - p)));
        if (lineEnd == end)
            break;
        p = lineEnd + 1;
        if (*lineEnd == '\r' && p != end && *p == '\n')
            ++p;
    }
}

std::string FailureText(const char* what, const fs::path& file, int error)
{
    return std::string(what) + " \"" + file.string() + "\". " + std::strerror(error);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view view() const { return {data.get(), size}; }
};

FileBytes ReadWholeFile(const fs::path& file)
{
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
    if (!stream)
        throw FileReadError(FailureText("Cannot open file", file, errno ? errno : ENOENT));
    // Unbuffered: fread then reads straight into our buffer.
    std::setvbuf(stream.get(), nullptr, _IONBF, 0);

    std::error_code sizeError;
    const std::uintmax_t expected = fs::file_size(file, sizeError);
    const bool sizeKnown = !sizeError && expected > 0;
    std::size_t capacity = sizeKnown ? static_cast<std::size_t>(expected) : 4096;
    // Left uninitialised: the read fills it, and zeroing megabytes first
    // would cost as much again.
    FileBytes bytes{std::make_unique_for_overwrite<char[]>(capacity), 0};
    for (;;) {
        errno = 0;
        bytes.size += std::fread(bytes.data.get() + bytes.size, 1, capacity - bytes.size, stream.get());
        if (bytes.size < capacity) {
            if (std::ferror(stream.get())) {
                const int error = errno ? errno : EIO;
                // Opening a folder succeeds here; only reading it fails.
                throw FileReadError(FailureText(error == EISDIR ? "Cannot open file" : "Cannot read file", file, error));
            }
            break;
        }
        // The file's own size was read: that is the whole file as it stood.
        if (sizeKnown)
            break;
        auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
        std::memcpy(larger.get(), bytes.data.get(), bytes.size);
        bytes.data = std::move(larger);
        capacity *= 2;
    }
    return bytes;
}

bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

void CheckQuestionSet(int questionSet)
{
    if (questionSet < 1 || questionSet > QuestionSetCount)
        throw std::out_of_range("question set " + std::to_string(questionSet));
}

}  // namespace

std::string QuestionFileName(int questionSet)
{
    CheckQuestionSet(questionSet);
    return "dubo0" + std::to_string(questionSet) + ".dll";
}

bool AllQuestionFilesPresent(const std::filesystem::path& programFolder)
{
    for (int questionSet = 1; questionSet <= QuestionSetCount; ++questionSet) {
        std::error_code error;
        if (!fs::is_regular_file(programFolder / QuestionFileName(questionSet), error))
            return false;
    }
    return true;
}

int SelectQuestionSet(std::string_view startTimeText)
{
    // Characters are code points: a designator in front of the time may be
    // non-ASCII. Only ASCII matters here (digits and the blank), so a
    // character is kept as its lead byte, and anything else as 0.
    char seventh = 0;
    char eighth = 0;
    int position = 0;
    for (const char byte : startTimeText) {
        if (IsUtf8Continuation(byte))
            continue;
        ++position;
        const char character = static_cast<unsigned char>(byte) < 0x80 ? byte : 0;
        if (position == 7) {
            seventh = character;
        } else if (position == 8) {
            eighth = character;
            break;
        }
    }
    const char selector = eighth == ' ' ? seventh : eighth;
    const int value = selector >= '0' && selector <= '9' ? selector - '0' : 0;
    return value == 0 ? 5 : (value - 1) % 5 + 1;
}

std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    ForEachLine(bytes, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::vector<std::string> LoadQuestionSource(const std::filesystem::path& path)
{
    const FileBytes file = ReadWholeFile(path);
    const std::string_view bytes = file.view();
    // Counting first costs one more fast scan but no over-sized list, which
    // matters for a file of many short lines.
    std::size_t count = 0;
    ForEachLine(bytes, [&count](std::string_view) { ++count; });
    std::vector<std::string> lines;
    lines.reserve(count);
    ForEachLine(bytes, [&lines](std::string_view line) { lines.push_back(DecodeWindows1250(line)); });
    return lines;
}

QuestionLineNumbers QuestionLines(int position)
{
    if (position < 1 || position > QuestionCount)
        throw std::out_of_range("question position " + std::to_string(position));
    const int question = LinesPerQuestion * position - 4;
    return {question, {question + 1, question + 2, question + 3}};
}

ListIndexError::ListIndexError(int index)
    : std::out_of_range(ListIndexErrorText(index))
    , index_(index)
{
}

std::string ListIndexErrorText(int index)
{
    return "List index out of bounds (" + std::to_string(index) + ")";
}

}  // namespace kvizomat
