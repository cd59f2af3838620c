#include "core/question_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#include "core/question_file_internal.h"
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

// Visits each line of `text` that a line end closes and returns where the
// unfinished rest begins. No line end lies before `searchFrom`. A CR as the
// last byte closes its line; a LF right after it, in the next chunk, is the
// caller's to skip.
template <typename Visit>
std::size_t ForEachClosedLine(std::string_view text, std::size_t searchFrom, Visit&& visit)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    // Each kind of line end is looked for again only once it has been passed,
    // so a file without CRs (or without LFs) is searched for them once.
    const char* nextLf = Find(begin + searchFrom, end, '\n');
    const char* nextCr = Find(begin + searchFrom, end, '\r');
    for (;;) {
        if (nextLf < p)
            nextLf = Find(p, end, '\n');
        if (nextCr < p)
            nextCr = Find(p, end, '\r');
        const char* const lineEnd = std::min(nextLf, nextCr);
        if (lineEnd == end)
            break;
        visit(std::string_view(p, static_cast<std::size_t>(lineEnd - p)));
        p = lineEnd + 1;
        if (*lineEnd == '\r' && p != end && *p == '\n')
            ++p;
    }
    return static_cast<std::size_t>(p - begin);
}

// The lines of a text that has no NUL and ends here: the rest after the last
// line end is a line unless it is empty.
template <typename Visit>
void ForEachFinalLine(std::string_view text, std::size_t searchFrom, Visit&& visit)
{
    const std::size_t rest = ForEachClosedLine(text, searchFrom, visit);
    if (rest != text.size())
        visit(text.substr(rest));
}

std::string FailureText(const char* what, const fs::path& file, int error)
{
    return std::string(what) + " \"" + file.string() + "\". " + std::strerror(error);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads a chunk at a time, so that a large file never sits in memory whole
// next to its decoded lines. The unfinished line at a chunk's end moves to
// the buffer's start and the next chunk is read in after it.
std::vector<std::string> LoadLines(const fs::path& file, std::size_t chunkBytes)
{
    chunkBytes = std::max<std::size_t>(chunkBytes, 1);
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
    if (!stream)
        throw FileReadError(FailureText("Cannot open file", file, errno ? errno : ENOENT));
    // Unbuffered: fread then reads straight into our buffer.
    std::setvbuf(stream.get(), nullptr, _IONBF, 0);

    // Reading stops at the file's size as it stands now. A size of 0 may be
    // a file whose length only reading tells: such a file is read to its end.
    std::error_code sizeError;
    const std::uintmax_t fileSize = fs::file_size(file, sizeError);
    const bool sizeKnown = !sizeError && fileSize > 0;
    std::uintmax_t unread = sizeKnown ? fileSize : UINTMAX_MAX;
    std::size_t capacity = static_cast<std::size_t>(std::min<std::uintmax_t>(chunkBytes, unread));
    // Left uninitialised: the reads fill it.
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t kept = 0;  // the unfinished line, at the buffer's start
    bool skipLf = false;   // the previous chunk ended in a CR that ended a line
    // Lines are kept as read and decoded at the end, once the whole text has
    // told its encoding. Line ends are ASCII, so the text is valid UTF-8
    // exactly when each of its lines is.
    std::vector<std::string> lines;
    bool validUtf8 = true;
    bool nonAscii = false;
    const auto decode = [&](std::string_view line) {
        if (!nonAscii || validUtf8) {
            const bool lineNonAscii = HasNonAscii(line);
            nonAscii = nonAscii || lineNonAscii;
            if (lineNonAscii && validUtf8)
                validUtf8 = IsValidUtf8(line);
        }
        lines.emplace_back(line);
    };
    const auto finish = [&] {
        if (!lines.empty() && lines.front().starts_with(Utf8Bom)) {
            lines.front().erase(0, Utf8Bom.size());
            for (std::string& line : lines)
                if (!validUtf8)
                    line = SanitizeUtf8(line);
        } else if (!(nonAscii && validUtf8)) {
            for (std::string& line : lines)
                if (HasNonAscii(line))
                    line = DecodeWindows1250(line);
        }
        return std::move(lines);
    };
    for (;;) {
        if (kept == capacity) {
            // One line fills the buffer. Make room for the rest of the file
            // at once rather than copying the line again at every doubling;
            // the reads still fill it a chunk at a time, and pages that no
            // read reaches take up no memory.
            const std::size_t larger =
                kept + static_cast<std::size_t>(sizeKnown ? unread : std::max<std::size_t>(capacity, chunkBytes));
            auto grown = std::make_unique_for_overwrite<char[]>(larger);
            std::memcpy(grown.get(), buffer.get(), kept);
            buffer = std::move(grown);
            capacity = larger;
        }
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uintmax_t>(std::min(capacity - kept, chunkBytes), unread));
        errno = 0;
        const std::size_t got = std::fread(buffer.get() + kept, 1, wanted, stream.get());
        if (got < wanted && std::ferror(stream.get())) {
            const int error = errno ? errno : EIO;
            // Opening a folder succeeds here; only reading it fails.
            throw FileReadError(FailureText(error == EISDIR ? "Cannot open file" : "Cannot read file", file, error));
        }
        unread -= got;
        bool last = got < wanted || unread == 0;

        // A LF that completes a CR LF split by the chunk border ends nothing.
        // (After a CR nothing was kept, so the LF is the buffer's first byte.)
        const std::size_t start = skipLf && got > 0 && buffer[0] == '\n' ? 1 : 0;
        std::size_t filled = kept + got;
        // Only the new bytes can hold a NUL: the kept ones were looked at.
        if (const void* nul = std::memchr(buffer.get() + kept + start, '\0', filled - kept - start)) {
            filled = static_cast<std::size_t>(static_cast<const char*>(nul) - buffer.get());
            last = true;
        }
        const std::string_view text(buffer.get() + start, filled - start);

        if (last) {
            // Counting first costs one more fast scan but no over-sized list,
            // which matters for a file of many short lines read in one go.
            std::size_t count = 0;
            ForEachFinalLine(text, kept, [&count](std::string_view) { ++count; });
            lines.reserve(lines.size() + count);
            const std::size_t rest = ForEachClosedLine(text, kept, decode);
            const bool unclosedLast = rest != text.size();
            if (unclosedLast)
                decode(text.substr(rest));
            // A file of the BOM alone is empty, like a file of nothing.
            if (lines.size() == 1 && unclosedLast && lines.front() == Utf8Bom)
                lines.clear();
            return finish();
        }
        const std::size_t rest = ForEachClosedLine(text, kept, decode);
        skipLf = rest == text.size() && !text.empty() && text.back() == '\r';
        kept = text.size() - rest;
        std::memmove(buffer.get(), text.data() + rest, kept);
    }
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
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    std::vector<std::string_view> lines;
    ForEachFinalLine(bytes, 0, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::vector<std::string> DecodeQuestionText(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\0'));
    const TextEncoding encoding = DetectTextEncoding(bytes);
    if (encoding == TextEncoding::Utf8WithBom)
        bytes.remove_prefix(Utf8Bom.size());
    std::vector<std::string> lines;
    for (const std::string_view line : SplitLines(bytes)) {
        if (encoding == TextEncoding::Windows1250)
            lines.push_back(DecodeWindows1250(line));
        else
            lines.push_back(SanitizeUtf8(line));
    }
    return lines;
}

std::vector<std::string> LoadQuestionSource(const std::filesystem::path& file)
{
    return LoadLines(file, internal::QuestionFileChunkBytes);
}

std::vector<std::string> internal::LoadQuestionSource(const std::filesystem::path& file, std::size_t chunkBytes)
{
    return LoadLines(file, chunkBytes);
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
