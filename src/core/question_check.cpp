/*
 * Checks the question files and the help file as the pupil's program would read them, giving
 * findings with a line, a severity, a problem and a suggested change; it also converts UTF-8 text
 * to Windows-1250. A Checker collects the findings for one file name. ReadText must run first: it
 * reports problems with bytes and encoding, and it returns the decoded lines that CheckQuestions
 * inspects. Take then sorts the findings by line. CheckQuestionFolder reads each question set and
 * the help file through ReadFile, turns a missing file into a finding and notes question texts
 * repeated across files.
 */
#include "core/question_check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "core/evaluation.h"
#include "core/question_file.h"
#include "core/text_encoding.h"

namespace kvizomat {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view ConvertHint =
    "Program ho přečte správně. Kdo potřebuje Windows-1250 (starší verze programu), převede ho tlačítkem "
    "„Převést do Windows-1250“.";

std::string Quoted(std::string_view text)
{
    return "„" + std::string(text) + "“";
}

// Always two upper-case hex digits: 0x81 gives "0x81".
std::string HexByte(unsigned char byte)
{
    constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 0x0F];
}

// Four hex digits within the Basic Multilingual Plane and six above it: 0x1F gives "U+001F".
std::string CodePointText(char32_t c)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "U+";
    for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
        text += digits[(c >> shift) & 0x0F];
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Only spaces and tabs are trimmed; CR and LF stay.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first control character of a decoded line (C0, DEL or C1), if any.
std::optional<char32_t> FirstControlCharacter(std::string_view utf8)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        // ASCII bytes advance by one. Other bytes go through NextUtf8CodePoint, and a sequence it
        // rejects is skipped without a check.
        char32_t c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80)
            ++i;
        else if (!NextUtf8CodePoint(utf8, i, c))
            continue;
        // Tab counts as a control character, and so does the C1 range 0x80..0x9F.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            return c;
    }
    return std::nullopt;
}

class Checker {
public:
    explicit Checker(std::string_view name)
        : name_(name)
    {
    }

    void Add(int line, Severity severity, std::string problem, std::string fix)
    {
        findings_.push_back({name_, line, severity, std::move(problem), std::move(fix)});
    }

    // The text as the pupil's program reads it: findings about its bytes,
    // and its decoded lines.
    std::vector<std::string> ReadText(std::string_view bytes)
    {
        std::string_view text = bytes;
        if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) {
            text = bytes.substr(0, nul);
            // The NUL's line is the number of lines before it, plus one when the text before it is
            // empty or ends with CR or LF.
            Add(static_cast<int>(SplitLines(text).size()) + (text.empty() || text.back() == '\n' || text.back() == '\r' ? 1 : 0),
                Severity::Error, "Bajt NUL ukončuje text: program vše za ním ignoruje.",
                "Smažte bajt NUL (soubor uložte jako prostý text).");
        }
        // Encoding detection sees only the bytes before any NUL.
        const TextEncoding encoding = DetectTextEncoding(text);
        // The BOM is removed before splitting so that the first line does not begin with it.
        if (encoding == TextEncoding::Utf8WithBom)
            text.remove_prefix(Utf8Bom.size());
        const std::vector<std::string_view> raw = SplitLines(text);

        switch (encoding) {
        case TextEncoding::Utf8WithBom:
            Add(0, Severity::Information, "Soubor je v UTF-8 s BOM.", std::string(ConvertHint));
            for (std::size_t i = 0; i < raw.size(); ++i)
                if (!IsValidUtf8(raw[i]))
                    Add(LineNumber(i), Severity::Warning,
                        "Neplatná sekvence bajtů UTF-8: program ji ukáže jako „\xEF\xBF\xBD“.",
                        "Přepište vadné znaky na tomto řádku a soubor uložte znovu v UTF-8.");
            break;
        case TextEncoding::Utf8:
            Add(0, Severity::Information, "Soubor je v UTF-8 bez BOM.", std::string(ConvertHint));
            break;
        case TextEncoding::Windows1250:
            CheckWindows1250(raw);
            break;
        }

        std::vector<std::string> lines;
        lines.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // Each line is decoded with the detected encoding; UTF-8 lines pass through
            // SanitizeUtf8.
            lines.push_back(encoding == TextEncoding::Windows1250 ? DecodeWindows1250(raw[i]) : SanitizeUtf8(raw[i]));
            // Lines already reported for an undefined Windows-1250 byte skip this check, so the
            // same byte is not reported twice.
            if (encoding != TextEncoding::Windows1250 || !undefinedByteLines_.contains(i))
                if (const auto control = FirstControlCharacter(lines.back()))
                    Add(LineNumber(i), Severity::Warning,
                        "Řídicí znak " + CodePointText(*control) + ": v programu se ukáže jako mezera, čtvereček nebo vůbec.",
                        "Smažte ho; tabulátor nahraďte mezerou.");
        }
        return lines;
    }

    void CheckQuestions(const std::vector<std::string>& lines)
    {
        const int lineCount = static_cast<int>(lines.size());
        // The finding's line is missing+1, the same number the fix text names, and
        // ListIndexErrorText gets the index itself.
        if (const int missing = FirstMissingLine(lineCount); missing >= 0) {
            Add(missing + 1, Severity::Error,
                "Soubor má jen " + std::to_string(lineCount) + " řádků z 75: „Spusť test“ skončí chybou " +
                    Quoted(ListIndexErrorText(missing)) + " a otázky se vyplní jen zčásti.",
                "Doplňte soubor na 15 bloků po 5 řádcích (75 řádků); první chybějící čtený řádek je " +
                    std::to_string(missing + 1) + ".");
        }
        for (int q = 1; q <= QuestionCount; ++q) {
            const QuestionLineNumbers numbers = QuestionLines(q);
            const std::string questionName = "otázky " + std::to_string(q);
            // Positions past the end of the file get no per-line checks; the missing-line finding
            // covers them.
            if (numbers.question < lineCount)
                CheckText(lines, numbers.question, "Text " + questionName);
            for (int answer = 0; answer < 3; ++answer) {
                const int index = numbers.answers[answer];
                if (index >= lineCount)
                    continue;
                const char letter = static_cast<char>('a' + answer);
                CheckText(lines, index, std::string("Odpověď ") + letter + " " + questionName);
                const std::string_view text = Trimmed(lines[index]);
                for (int earlier = 0; earlier < answer; ++earlier) {
                    // Empty answers are not compared, since CheckText already reports them. The
                    // break keeps one finding per answer even when it matches both earlier ones.
                    if (!text.empty() && Trimmed(lines[numbers.answers[earlier]]) == text) {
                        Add(index + 1, Severity::Error,
                            std::string("Odpovědi ") + static_cast<char>('a' + earlier) + " a " + letter + " " +
                                questionName + " jsou stejné: žák je nerozliší.",
                            std::string("Každá odpověď musí být jiná; správná musí stát na písmenu ") +
                                AnswerKey[q - 1] + " podle klíče.");
                        break;
                    }
                }
            }
        }
        // Content after the 75 test lines is reported once, at the first non-blank line.
        for (int i = CompleteQuestionSourceLines; i < lineCount; ++i) {
            if (!Trimmed(lines[i]).empty()) {
                Add(i + 1, Severity::Information,
                    "Řádky od 76. test nepoužívá; ukáže je jen „Soupis otázek“ v admin sekci.",
                    "Nic není třeba měnit, pokud tam nejsou otázky, které mají být v testu.");
                break;
            }
        }
    }

    std::vector<Finding> Take()
    {
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        // Moving the list out leaves the checker's findings unspecified, so Take comes last.
        return std::move(findings_);
    }

private:
    static int LineNumber(std::size_t index) { return static_cast<int>(index) + 1; }

    void CheckWindows1250(const std::vector<std::string_view>& raw)
    {
        // Windows-1250 Czech practically never forms valid UTF-8, so a file
        // with valid multi-byte lines and a broken one was meant as UTF-8.
        bool utf8Line = false;
        // Index of the first non-ASCII line that is not valid UTF-8, or -1.
        int firstBroken = -1;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (!HasNonAscii(raw[i]))
                continue;
            if (IsValidUtf8(raw[i]))
                utf8Line = true;
            else if (firstBroken < 0)
                firstBroken = static_cast<int>(i);
        }
        if (utf8Line && firstBroken >= 0) {
            Add(firstBroken + 1, Severity::Warning,
                "Soubor vypadá jako UTF-8, ale tento řádek obsahuje bajty, které v UTF-8 platné nejsou; program proto "
                "čte celý soubor jako Windows-1250 a česká písmena se ukážou chybně.",
                "Opravte znaky na tomto řádku a soubor uložte znovu v UTF-8.");
            // Returning here skips the undefined-byte check, so undefinedByteLines_ stays empty
            // and every line gets the control-character check.
            return;
        }
        constexpr std::string_view undefined = "\x81\x83\x88\x90\x98";
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // Only the first such byte of a line is named. The line index is recorded for
            // ReadText.
            const auto found = raw[i].find_first_of(undefined);
            if (found == std::string_view::npos)
                continue;
            undefinedByteLines_.insert(i);
            Add(LineNumber(i), Severity::Warning,
                "Bajt " + HexByte(static_cast<unsigned char>(raw[i][found])) +
                    " nemá ve Windows-1250 žádný znak; ukáže se jako neviditelný řídicí znak.",
                "Přepište znak na tomto řádku; soubor uložte jako Windows-1250 nebo UTF-8.");
        }
    }

    void CheckText(const std::vector<std::string>& lines, int index, const std::string& what)
    {
        const std::string& text = lines[index];
        const int line = index + 1;
        // A blank-only line is an error, and the remaining checks are skipped for it.
        if (Trimmed(text).empty()) {
            Add(line, Severity::Error, what + " je prázdný řádek.", "Napište text na tento řádek.");
            return;
        }
        if (IsBlank(text.front()) || IsBlank(text.back())) {
            Add(line, Severity::Warning,
                what + (IsBlank(text.front()) ? " začíná mezerou" : " končí mezerou") +
                    ": program ji ukáže, odpověď tak může vypadat jinak než ostatní.",
                "Smažte mezery na začátku a na konci řádku.");
        }
        if (text.find_first_of("&<") != std::string::npos) {
            Add(line, Severity::Information,
                what + " obsahuje „&“ nebo „<“: program ho ukáže přesně tak, jak je napsán.",
                "Nic není třeba měnit.");
        }
    }

    std::string name_;
    std::vector<Finding> findings_;
    std::set<std::size_t> undefinedByteLines_;
};

struct ReadOutcome {
    bool present = false;
    std::string bytes;
};

// A missing file or a folder in its place is a finding, not an error.
ReadOutcome ReadFile(const fs::path& file, Checker& checker, Severity missingSeverity, const std::string& missingText,
                     const std::string& missingFix)
{
    std::error_code error;
    // The error_code form keeps status from throwing. A path whose status cannot be read counts as
    // neither a folder nor an existing file, and is reported as missing.
    const fs::file_status status = fs::status(file, error);
    if (fs::is_directory(status)) {
        checker.Add(0, missingSeverity, "Místo souboru je složka stejného jména; program ji za soubor nepovažuje. " + missingText,
                    "Složku přejmenujte nebo přesuňte a soubor uložte na její místo.");
        return {};
    }
    if (!fs::exists(status)) {
        checker.Add(0, missingSeverity, "Soubor chybí. " + missingText, missingFix);
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    ReadOutcome outcome;
    if (in)
        outcome.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that opens but fails while being read, or does not open, is reported as unreadable.
    // errno falls back to EIO when it is zero.
    if (!in && !in.eof()) {
        const int reason = errno ? errno : EIO;
        checker.Add(0, Severity::Error, "Soubor nejde přečíst: " + std::string(std::strerror(reason)) + ".",
                    "Dejte účtu žáků právo soubor číst.");
        return {};
    }
    outcome.present = true;
    return outcome;
}

}  // namespace

std::string SeverityText(Severity severity)
{
    // There is no default branch: Information and any value outside the enum give "informace".
    switch (severity) {
    case Severity::Error:
        return "chyba";
    case Severity::Warning:
        return "varování";
    case Severity::Information:
        break;
    }
    return "informace";
}

int FirstMissingLine(int lineCount)
{
    // A count that is a multiple of LinesPerQuestion returns the count plus one, otherwise the
    // count itself: 10 lines give 11, 12 lines give 12, and 0 or 1 line give 1.
    if (lineCount >= CompleteQuestionSourceLines)
        return -1;
    if (lineCount <= 1)
        return 1;
    return lineCount % LinesPerQuestion == 0 ? lineCount + 1 : lineCount;
}

std::vector<Finding> CheckQuestionFileBytes(std::string_view name, std::string_view bytes)
{
    Checker checker(name);
    // ReadText must come first; its decoded lines are what CheckQuestions inspects.
    checker.CheckQuestions(checker.ReadText(bytes));
    return checker.Take();
}

std::vector<Finding> CheckHelpFileBytes(std::string_view bytes)
{
    Checker checker(HelpFileName);
    // The help file gets only the byte and encoding checks.
    checker.ReadText(bytes);
    return checker.Take();
}

std::vector<Finding> CheckQuestionFolder(const std::filesystem::path& folder)
{
    std::vector<Finding> findings;
    // Question text (trimmed) -> where it was first seen.
    std::map<std::string, std::pair<std::string, int>> questions;
    for (int set = 1; set <= QuestionSetCount; ++set) {
        const std::string name = QuestionFileName(set);
        Checker checker(name);
        const ReadOutcome file = ReadFile(folder / name, checker, Severity::Error,
                                          "„Spusť test“ ohlásí „Zdrojový soubor otázek neexistuje! Program nelze spustit!“.",
                                          "Uložte soubor " + name + " do složky programu: musí tam být všech pět.");
        if (file.present) {
            const std::vector<std::string> lines = checker.ReadText(file.bytes);
            checker.CheckQuestions(lines);
            for (int q = 1; q <= QuestionCount; ++q) {
                const int index = QuestionLines(q).question;
                // The scan stops at the first question past the file's end.
                if (index >= static_cast<int>(lines.size()))
                    break;
                const std::string text(Trimmed(lines[index]));
                if (text.empty())
                    continue;
                const auto [first, inserted] = questions.try_emplace(text, name, index + 1);
                // Only the first file in which a text was seen is named. A repeat inside the same
                // file gives no finding.
                if (!inserted && first->second.first != name)
                    checker.Add(index + 1, Severity::Information,
                                "Stejná otázka je i v " + first->second.first + " na řádku " +
                                    std::to_string(first->second.second) + ".",
                                "Nic není třeba měnit, pokud se má otázka opakovat.");
            }
        }
        std::vector<Finding> own = checker.Take();
        // Findings are grouped per file in set order, each group sorted by line.
        findings.insert(findings.end(), own.begin(), own.end());
    }

    Checker help(HelpFileName);
    const ReadOutcome file = ReadFile(folder / HelpFileName, help, Severity::Warning,
                                      "Admin sekce ukáže „Soubor nápovědy neexistuje!“; test to neovlivní.",
                                      "Uložte soubor dubo_hlp.dll s návodem do složky programu.");
    if (file.present)
        help.ReadText(file.bytes);
    std::vector<Finding> own = help.Take();
    findings.insert(findings.end(), own.begin(), own.end());
    return findings;
}

bool StopsOrDamagesTest(const std::vector<Finding>& findings)
{
    // Only Error findings count; warnings and information do not.
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& finding) { return finding.severity == Severity::Error; });
}

Conversion ConvertToWindows1250(std::string_view utf8Bytes)
{
    // The BOM is dropped, so the output never starts with one.
    if (utf8Bytes.starts_with(Utf8Bom))
        utf8Bytes.remove_prefix(Utf8Bom.size());
    Conversion conversion;
    conversion.bytes.reserve(utf8Bytes.size());
    int line = 1;
    int column = 1;
    std::size_t i = 0;
    while (i < utf8Bytes.size()) {
        const char byte = utf8Bytes[i];
        if (static_cast<unsigned char>(byte) < 0x80) {
            conversion.bytes.push_back(byte);
            ++i;
            // CR LF, a lone CR and a lone LF each end one line.
            const bool lineEnd = byte == '\n' || (byte == '\r' && (i == utf8Bytes.size() || utf8Bytes[i] != '\n'));
            if (lineEnd) {
                ++line;
                column = 1;
            } else if (byte != '\r') {
                ++column;
            }
            continue;
        }
        const std::size_t start = i;
        char32_t codePoint = 0;
        const bool valid = NextUtf8CodePoint(utf8Bytes, i, codePoint);
        // A valid code point with no Windows-1250 byte is recorded with its own bytes, and an
        // invalid sequence with U+FFFD. Either way the column advances by one.
        const std::optional<char> converted = valid ? Windows1250ByteOf(codePoint) : std::nullopt;
        if (converted)
            conversion.bytes.push_back(*converted);
        else
            conversion.unconvertible.push_back(
                {line, column, valid ? std::string(utf8Bytes.substr(start, i - start)) : std::string("\xEF\xBF\xBD")});
        ++column;
    }
    return conversion;
}

}  // namespace kvizomat
