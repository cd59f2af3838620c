// The question-file loader: the chunked file reader and the whole-buffer
// splitter agree on every input, and every question position gives its lines
// or the designed index error.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/question_file.h"
#include "core/question_file_internal.h"
#include "core/text_encoding.h"
#include "fuzz_check.h"

namespace {

// One in-memory file for the whole run, reached by its /proc path.
int MemoryFile()
{
    static const int fd = memfd_create("question-file", 0);
    FUZZ_CHECK(fd >= 0);
    return fd;
}

std::string MemoryFilePath()
{
    return "/proc/self/fd/" + std::to_string(MemoryFile());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the chunk size, so that chunk borders fall between
    // a CR and its LF, inside long lines and right before a NUL.
    const std::size_t chunkBytes = data[0] < 0x80   ? 1 + data[0] % 17
                                   : data[0] < 0xF0 ? 4 * data[0]
                                                    : kvizomat::internal::QuestionFileChunkBytes;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const int fd = MemoryFile();
    FUZZ_CHECK(ftruncate(fd, 0) == 0);
    FUZZ_CHECK(pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
    static const std::string path = MemoryFilePath();

    const std::vector<std::string> chunked = kvizomat::internal::LoadQuestionSource(path, chunkBytes);
    // The reference: the text ends at a NUL; split it, then decode each line
    // by the encoding of the whole text. Anything but UTF-8 is Windows-1250
    // byte for byte, exactly as before UTF-8 files were accepted.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    const kvizomat::TextEncoding encoding = kvizomat::DetectTextEncoding(text);
    const std::string_view body =
        encoding == kvizomat::TextEncoding::Utf8WithBom ? text.substr(kvizomat::Utf8Bom.size()) : text;
    std::vector<std::string> whole;
    for (const std::string_view line : kvizomat::SplitLines(body))
        whole.push_back(encoding == kvizomat::TextEncoding::Windows1250 ? kvizomat::DecodeWindows1250(line)
                                                                        : kvizomat::SanitizeUtf8(line));
    FUZZ_CHECK(chunked == whole);
    FUZZ_CHECK(kvizomat::DecodeQuestionText(bytes) == whole);
    FUZZ_CHECK(kvizomat::LoadQuestionSource(path) == whole);

    for (const std::string& line : whole)
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);

    // Positions 1..15 read lines 5q-4 .. 5q-1; a line the source lacks is the
    // list's index error with that line's number.
    const int count = static_cast<int>(whole.size());
    for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
        const kvizomat::QuestionLineNumbers lines = kvizomat::QuestionLines(q);
        FUZZ_CHECK(lines.question == 5 * q - 4);
        for (int answer = 0; answer < 3; ++answer)
            FUZZ_CHECK(lines.answers[answer] == lines.question + 1 + answer);
        for (const int line : {lines.question, lines.answers[0], lines.answers[1], lines.answers[2]}) {
            if (line < count)
                continue;
            const kvizomat::ListIndexError error(line);
            FUZZ_CHECK(error.index() == line);
            FUZZ_CHECK(std::string(error.what()) == "List index out of bounds (" + std::to_string(line) + ")");
        }
    }
    return 0;
}
