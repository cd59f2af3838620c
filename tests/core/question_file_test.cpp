/*
 * Checks how question files are found, chosen and read. It covers the five file names, the check
 * that all five are regular files, picking a set from one digit of the start-time text, splitting
 * bytes into lines at CR, LF or CR LF up to the first NUL, decoding a whole file as UTF-8 or
 * Windows-1250, and reading it in chunks of any size from files and pipes. DecodedLines, run over
 * the whole text at once, is the reference every chunked read must equal. The last tests cover
 * which lines a question position reads and the list-index error.
 */
#include "core/question_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/clock_text.h"
#include "core/question_file_internal.h"
#include "core/text_encoding.h"

namespace kvizomat {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A fresh folder per test, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("kvizomat_core_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder()
    {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Copying is deleted because each copy's destructor would remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }

    fs::path Write(const std::string& name, const std::string& bytes) const
    {
        const fs::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    fs::path path_;
};

// What loading must give: the whole text split at once, each line decoded
// by the encoding of the text up to its first NUL.
std::vector<std::string> DecodedLines(std::string_view bytes)
{
    return DecodeQuestionText(bytes);
}

TEST(QuestionFiles, NamesAreDubo01ToDubo05)
{
    const char* const names[] = {"dubo01.dll", "dubo02.dll", "dubo03.dll", "dubo04.dll", "dubo05.dll"};
    for (int set = 1; set <= QuestionSetCount; ++set)
        EXPECT_EQ(QuestionFileName(set), names[set - 1]);
    EXPECT_THROW(QuestionFileName(0), std::out_of_range);
    EXPECT_THROW(QuestionFileName(6), std::out_of_range);
}

TEST(QuestionFiles, AllFivePresentAsRegularFiles)
{
    struct Case {
        const char* name;
        int missing;         // 0: none; else this set's file is absent
        bool folderInstead;  // the absent file is a folder of the same name
    };
    const Case cases[] = {
        {"all present", 0, false}, {"first missing", 1, false}, {"third missing", 3, false},
        {"last missing", 5, false}, {"folder named dubo04.dll", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (int set = 1; set <= QuestionSetCount; ++set) {
            // The contents do not matter; only a regular file under each name counts, so a folder
            // under the name fails just as a missing file does.
            if (set != c.missing)
                folder.Write(QuestionFileName(set), "x\n");
            else if (c.folderInstead)
                fs::create_directory(folder.path() / QuestionFileName(set));
        }
        EXPECT_EQ(AllQuestionFilesPresent(folder.path()), c.missing == 0);
    }
    // A fresh, empty folder lacks all five files.
    EXPECT_FALSE(AllQuestionFilesPresent(TempFolder().path()));
}

TEST(QuestionSelection, FromStartTimeText)
{
    struct Case {
        const char* name;
        TimeOfDay time;
        TimeFormat format;
        const char* startTimeText;
        int questionSet;
    };
    const TimeFormat hMmSs{"h:mm:ss", "AM", "PM"};
    const TimeFormat hhMmSs{"HH:mm:ss", "AM", "PM"};
    const TimeFormat twelveHour{"h:mm:ss AP", "AM", "PM"};
    const TimeFormat designatorFirst{"AP h:mm:ss", "AM", "PM"};
    const TimeFormat nonAsciiFirst{"APh:mm:ss", "午前", "午後"};
    // By these cases, the set comes from the eighth character, or from the seventh when the eighth
    // is a blank. 9:05:37 has a blank eighth, so its 7 picks set 2, while 19:05:30 has 0 eighth
    // and picks set 5. A separator in that place gives set 5. Characters are counted, not bytes,
    // so the two-character designator puts the 3 eighth.
    const Case cases[] = {
        {"one-digit hour: blank at 8, digit 7 at 7", {9, 5, 37}, hMmSs, "9:05:37 ", 2},
        {"two-digit hour: digit 0 at 8", {19, 5, 30}, hMmSs, "19:05:30 ", 5},
        {"leading zero hour: digit 8", {9, 5, 38}, hhMmSs, "09:05:38 ", 3},
        {"12-hour noon", {12, 0, 5}, twelveHour, "12:00:05 PM ", 5},
        {"12-hour morning", {9, 5, 37}, twelveHour, "9:05:37 AM ", 2},
        {"12-hour evening, digit 6", {21, 59, 46}, twelveHour, "9:59:46 PM ", 1},
        {"digit 9", {23, 0, 49}, hMmSs, "23:00:49 ", 4},
        {"designator in front lands on a separator", {9, 5, 37}, designatorFirst, "AM 9:05:37 ", 5},
        {"characters are not bytes", {21, 5, 34}, nonAsciiFirst, "午後9:05:34 ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = StartTimeText(c.time, c.format);
        EXPECT_EQ(text, c.startTimeText);
        EXPECT_EQ(SelectQuestionSet(text), c.questionSet);
    }
}

TEST(QuestionSelection, SelectorDigitsAndOddTexts)
{
    // Digit d picks set d mod 5, with 0 read as 5: 7 gives set 2 and 6 gives set 1.
    const int setForDigit[10] = {5, 1, 2, 3, 4, 5, 1, 2, 3, 4};
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string text = "10:00:0" + std::to_string(digit) + " ";
        EXPECT_EQ(SelectQuestionSet(text), setForDigit[digit]) << text;
    }
    struct Case {
        const char* text;
        int questionSet;
    };
    // A text shorter than eight characters, or with no digit where one is read, falls back to set
    // 5. 9:05:37 without its trailing blank has seven characters and so gives 5, not 2.
    const Case cases[] = {
        {"", 5}, {"9:05", 5}, {"9:05:3", 5}, {"9:05:37", 5}, {"9:05:37 ", 2},
        {"12:34:5x", 5}, {"1234567 ", 2}, {"9:05:3  ", 5}, {"ab:cd:ef ", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectQuestionSet(c.text), c.questionSet) << '"' << c.text << '"';
}

TEST(QuestionFiles, SplitLines)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string_view> lines;
    };
    // CR, LF and CR LF each end one line, LF CR counts as two, and a final line end adds no empty
    // line. The first NUL ends the text, so nothing after it adds a line, not even a line end.
    // Strings holding a NUL use the length constructor so that the NUL is kept.
    const Case cases[] = {
        {"empty", "", {}},
        {"no line end", "abc", {"abc"}},
        {"CR LF", "a\r\nb\r\nc", {"a", "b", "c"}},
        {"lone CR", "a\rb\rc", {"a", "b", "c"}},
        {"lone LF", "a\nb\nc", {"a", "b", "c"}},
        {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"final CR LF adds no line", "a\r\nb\r\n", {"a", "b"}},
        {"final CR adds no line", "a\r", {"a"}},
        {"only a line end", "\r\n", {""}},
        {"empty lines kept", "\n\na\n\n", {"", "", "a", ""}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"blanks kept", "  a \r\n\tb\t", {"  a ", "\tb\t"}},
        {"NUL ends the text", std::string("ab\ncd\0ef\ngh", 11), {"ab", "cd"}},
        {"NUL first", std::string("\0abc", 4), {}},
        {"NUL after line end", std::string("ab\r\n\0\r\n", 7), {"ab"}},
        {"line ends past a word", "0123456789abcdef\r\n0123456789\n0123456\r0", {"0123456789abcdef", "0123456789", "0123456", "0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(c.bytes), c.lines) << c.name;
}

TEST(QuestionFiles, LoadDecodesEveryLine)
{
    TempFolder folder;
    const fs::path file = folder.Write(
        "dubo01.dll", "Ot\xE1zka 1\r\n  Kter\xE9 za\xF8\xEDzen\xED je vstupn\xED? \r\nmy\x9A\rmonitor\n\r\ntisk\xE1rna\r\n");
    // Leading and trailing blanks stay as they are, and the empty line between two line ends is
    // kept.
    const std::vector<std::string> expected = {
        "Otázka 1", "  Které zařízení je vstupní? ", "myš", "monitor", "", "tiskárna"};
    EXPECT_EQ(LoadQuestionSource(file), expected);
    // An empty file gives no lines, not one empty line.
    EXPECT_TRUE(LoadQuestionSource(folder.Write("empty.dll", "")).empty());
}

// The pupil's program reads a UTF-8 question or help file as UTF-8; every
// other file exactly as before.
TEST(QuestionFiles, LoadReadsUtf8Files)
{
    TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The encoding is decided once for the whole text before its first NUL. One byte that is not
    // valid UTF-8, including a UTF-8 pair split by a line end, makes every line read as
    // Windows-1250. A BOM marks UTF-8 and is removed.
    const Case cases[] = {
        {"UTF-8", "Ot\xC3\xA1zka 1\r\nmy\xC5\xA1\r\n", {"Otázka 1", "myš"}},
        {"UTF-8 with BOM, LF", "\xEF\xBB\xBFOt\xC3\xA1zka\nkl\xC3\xA1vesnice\n", {"Otázka", "klávesnice"}},
        {"BOM only", "\xEF\xBB\xBF", {}},
        {"BOM and a line end", "\xEF\xBB\xBF\r\n", {""}},
        {"BOM, ASCII", "\xEF\xBB\xBF" "a\r\nb", {"a", "b"}},
        {"ASCII", "a\r\nb\r\n", {"a", "b"}},
        {"UTF-8 up to a bad byte on the last line", "Ot\xC3\xA1zka\r\nmy\x9A", {"OtĂˇzka", "myš"}},
        {"UTF-8 sequence split by a line end", "a\xC5\r\n\xA1", {"aĹ", "ˇ"}},
        {"Windows-1250 after the NUL is not looked at", "Ot\xC3\xA1zka\r\n\0\xE8"s, {"Otázka"}},
    };
    for (const Case& c : cases) {
        const fs::path file = folder.Write("dubo01.dll", c.bytes);
        EXPECT_EQ(DecodeQuestionText(c.bytes), c.lines) << c.name;
        EXPECT_EQ(LoadQuestionSource(file), c.lines) << c.name;
        // Each case must give the same lines from the bytes, from the file, and from the chunked
        // loader at chunk sizes 1 to 5.
        for (std::size_t chunk = 1; chunk <= 5; ++chunk)
            EXPECT_EQ(internal::LoadQuestionSource(file, chunk), c.lines) << c.name << ", chunk " << chunk;
    }
}

TEST(QuestionFiles, SampleWindows1250FilesReadAsBefore)
{
    for (int set = 1; set <= QuestionSetCount; ++set) {
        const fs::path file = fs::path(KVIZOMAT_DATA_DIR) / QuestionFileName(set);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The sample files are first confirmed as Windows-1250, so the expected lines can be built
        // by splitting the text and decoding each line on its own.
        ASSERT_EQ(DetectTextEncoding(bytes), TextEncoding::Windows1250) << file;
        std::vector<std::string> expected;
        for (const std::string_view line : SplitLines(bytes))
            expected.push_back(DecodeWindows1250(line));
        EXPECT_EQ(LoadQuestionSource(file), expected) << file;
    }
}

TEST(QuestionFiles, LoadReadsLargeFileWhole)
{
    TempFolder folder;
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "\xF8\xE1\x64\x65k " + std::to_string(i) + "\r\n";
    const std::vector<std::string> lines = LoadQuestionSource(folder.Write("big.dll", bytes));
    // Twenty thousand lines are read at the default chunk size. The first line, the last line and
    // the full comparison show that none is lost, split or merged.
    ASSERT_EQ(lines.size(), 20000u);
    EXPECT_EQ(lines.front(), "řádek 0");
    EXPECT_EQ(lines.back(), "řádek 19999");
    EXPECT_EQ(lines, DecodedLines(bytes));

    // A line longer than several chunks, between short ones.
    const std::string longLine =
        "a\r\n" + std::string(3 * internal::QuestionFileChunkBytes + 5, '\xE8') + "\r\nb\r\n";
    EXPECT_EQ(LoadQuestionSource(folder.Write("long.dll", longLine)), DecodedLines(longLine));
}

// Texts whose line ends, NULs and long lines land on every chunk border when
// read a few bytes at a time.
std::vector<std::pair<std::string, std::string>> ChunkBorderTexts()
{
    std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"only CR LF", "\r\n"},
        {"only CR", "\r"},
        {"CR LF runs", "a\r\nb\r\nc\r\n\r\n\r\nd"},
        {"lone CRs and LFs", "\r\r\n\n\ra\rb\nc\n\r"},
        {"LF CR is two line ends", "ab\n\rcd\n\r\n\r"},
        {"CR CR LF", "abc\r\r\ndef\r\r\n"},
        {"CR LF, then CRs last", "ab\r\n\r\r"},
        {"no line end", "Ot\xE1zka bez konce \xF8\xE1" "dku"},
        {"NUL in a later chunk", "abc\r\ndefgh\r\nij\0kl\r\nmn"s},
        {"NUL right after a CR", "abcdefg\r\0\nxyz"s},
        {"NUL right after a line end", "abcdefg\r\n\0\r\nx"s},
        {"NUL first", "\0abc\r\n"s},
        {"lines longer than a chunk", std::string(40, 'x') + "\r\n" + std::string(37, 'y') + "\r" +
                                          std::string(17, 'z') + "\n" + std::string(33, 'w')},
        {"long line, final line end", std::string(50, '\xE8') + "\r\n"},
        {"Czech letters", "Ot\xE1zka\r\nmy\x9A\rkl\xE1vesnice\n\x8A\x8D\x8E\xC8\xD8\r\n\xF8\xE1" "dek"},
    };
    // Random mixes of letters, line ends and the odd NUL find the orders
    // nobody thought of.
    std::mt19937 random(1250);
    // Line-end bytes make up half the alphabet, so lines are short and CR LF pairs often fall
    // across chunk borders. The fixed seed repeats the same texts on every run.
    const char alphabet[] = {'a', 'b', '\xE1', '\x9A', '\r', '\r', '\n', '\n'};
    for (int i = 0; i < 12; ++i) {
        // Lengths run from 20 to 79, so the NUL placed at index 10 or later in every third text
        // always lands inside it.
        std::string text(20 + random() % 60, ' ');
        for (char& c : text)
            c = alphabet[random() % sizeof alphabet];
        if (i % 3 == 2)
            text[10 + random() % (text.size() - 10)] = '\0';
        texts.emplace_back("random " + std::to_string(i), text);
    }
    return texts;
}

TEST(QuestionFiles, LoadInChunksGivesTheLinesOfTheWholeText)
{
    TempFolder folder;
    for (const auto& [name, bytes] : ChunkBorderTexts()) {
        const fs::path file = folder.Write("dubo01.dll", bytes);
        const std::vector<std::string> expected = DecodedLines(bytes);
        // Chunk sizes 1 to 16 put the borders at many offsets of these short texts, and the
        // default size is checked as well.
        for (std::size_t chunk = 1; chunk <= 16; ++chunk)
            EXPECT_EQ(internal::LoadQuestionSource(file, chunk), expected) << name << ", chunk " << chunk;
        EXPECT_EQ(LoadQuestionSource(file), expected) << name;
    }
}

// A pipe reports no size, so it is read to its end instead of up to a size.
TEST(QuestionFiles, LoadInChunksFromSourceOfUnknownSize)
{
    TempFolder folder;
    const fs::path pipe = folder.path() / "dubo01.dll";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    for (const auto& [name, bytes] : ChunkBorderTexts()) {
        // The pipe is opened and read once per text and chunk size. Each writer closes its end,
        // which gives the reader its end of input.
        for (const std::size_t chunk : {1, 3, 7}) {
            // Opening a pipe waits for the other end, so the writer needs a
            // thread of its own. Its one write is smaller than the pipe's
            // buffer, so it is done before the reader sees a byte of it.
            ssize_t written = -1;
            // The init-capture gives the lambda a reference to the structured binding bytes, which
            // lambdas before C++20 cannot capture by name.
            std::thread writer([&pipe, &bytes = bytes, &written] {
                const int fd = ::open(pipe.c_str(), O_WRONLY);
                // If open fails, written stays -1, and the check after join fails.
                if (fd >= 0) {
                    written = ::write(fd, bytes.data(), bytes.size());
                    ::close(fd);
                }
            });
            const std::vector<std::string> lines = internal::LoadQuestionSource(pipe, chunk);
            // Joining first ensures the writer has set written before it is checked.
            writer.join();
            ASSERT_EQ(written, static_cast<ssize_t>(bytes.size()));
            EXPECT_EQ(lines, DecodedLines(bytes)) << name << ", chunk " << chunk;
        }
    }
}

TEST(QuestionFiles, LoadFailureCarriesSystemReason)
{
    TempFolder folder;
    fs::create_directory(folder.path() / "dubo02.dll");
    struct Case {
        const char* name;
        fs::path file;
        int reason;
    };
    const Case cases[] = {
        {"missing file", folder.path() / "dubo01.dll", ENOENT},
        {"missing folder", folder.path() / "nowhere" / "dubo01.dll", ENOENT},
        {"a folder", folder.path() / "dubo02.dll", EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            LoadQuestionSource(c.file);
            ADD_FAILURE() << "no error";
        } catch (const FileReadError& error) {
            // The message joins the quoted path with the system's text for the error number. A
            // missing file or folder gives ENOENT, and opening a folder gives EISDIR.
            EXPECT_EQ(std::string(error.what()),
                      "Cannot open file \"" + c.file.string() + "\". " + std::strerror(c.reason));
        }
    }
}

TEST(QuestionFiles, QuestionLinesSkipEveryFifthLine)
{
    struct Case {
        int position;
        int question;
        std::array<int, 3> answers;
    };
    const Case cases[] = {{1, 1, {2, 3, 4}}, {2, 6, {7, 8, 9}}, {15, 71, {72, 73, 74}}};
    for (const Case& c : cases) {
        const QuestionLineNumbers lines = QuestionLines(c.position);
        EXPECT_EQ(lines.question, c.question) << c.position;
        EXPECT_EQ(lines.answers, c.answers) << c.position;
    }

    // Together the positions read each line 0..74 at most once, and exactly
    // the lines that are not a block's first.
    std::multiset<int> read;
    for (int position = 1; position <= QuestionCount; ++position) {
        const QuestionLineNumbers lines = QuestionLines(position);
        read.insert(lines.question);
        read.insert(lines.answers.begin(), lines.answers.end());
    }
    // Equal multisets mean no line is read twice and every non-heading line from 0 to 74 is read.
    std::multiset<int> expected;
    for (int line = 0; line < CompleteQuestionSourceLines; ++line)
        if (line % LinesPerQuestion != 0)
            expected.insert(line);
    EXPECT_EQ(read, expected);
    EXPECT_THROW(QuestionLines(0), std::out_of_range);
    EXPECT_THROW(QuestionLines(16), std::out_of_range);
}

TEST(QuestionFiles, ListIndexErrorNamesTheLine)
{
    // The index is kept on the object and put into the message; ListIndexErrorText builds the same
    // text without an object.
    const ListIndexError error(74);
    EXPECT_STREQ(error.what(), "List index out of bounds (74)");
    EXPECT_EQ(error.index(), 74);
    EXPECT_EQ(ListIndexErrorText(1), "List index out of bounds (1)");
}

}  // namespace
}  // namespace kvizomat
