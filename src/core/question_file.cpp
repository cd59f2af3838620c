#include "core/question_file.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "core/text_encoding.h"

namespace kvizomat {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t OneInEachByte = 0x0101010101010101ULL;
constexpr std::uint64_t HighBits = 0x8080808080808080ULL;

// A set high bit marks each byte of `word` that is zero; the lowest mark is
// always exact (a borrow only spreads upwards from a true zero).
constexpr std::uint64_t ZeroBytes(std::uint64_t word)
{
    return (word - OneInEachByte) & ~word & HighBits;
}

const char* FindLineEnd(const char* p, const char* end)
{
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t marks = ZeroBytes(word ^ (OneInEachByte * '\n')) | ZeroBytes(word ^ (OneInEachByte * '\r'));
        if (marks) {
            static_assert(std::endian::native == std::endian::little, "byte order of the line scan");
            return p + (std::countr_zero(marks) >> 3);
        }
        p += 8;
    }
    while (p != end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

template <typename Visit>
void ForEachLine(std::string_view bytes, Visit&& visit)
{
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end) {
        const char* const lineEnd = FindLineEnd(p, end);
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

std::string ReadWholeFile(const fs::path& file)
{
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
    if (!stream)
        throw FileReadError(FailureText("Cannot open file", file, errno ? errno : ENOENT));
    // Unbuffered: fread then reads straight into our buffer.
    std::setvbuf(stream.get(), nullptr, _IONBF, 0);

    std::error_code sizeError;
    const std::uintmax_t expected = fs::file_size(file, sizeError);
    std::string bytes;
    bytes.resize(!sizeError && expected > 0 ? static_cast<std::size_t>(expected) : 4096);
    std::size_t size = 0;
    for (;;) {
        errno = 0;
        size += std::fread(bytes.data() + size, 1, bytes.size() - size, stream.get());
        if (size < bytes.size()) {
            if (std::ferror(stream.get())) {
                const int error = errno ? errno : EIO;
                // Opening a folder succeeds here; only reading it fails.
                throw FileReadError(FailureText(error == EISDIR ? "Cannot open file" : "Cannot read file", file, error));
            }
            break;
        }
        // The file's own size was read: that is the whole file as it stood.
        if (!sizeError && expected > 0)
            break;
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(size);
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

std::vector<std::string> LoadQuestionSource(const std::filesystem::path& file)
{
    const std::string bytes = ReadWholeFile(file);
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
