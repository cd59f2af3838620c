// The rules that run at every start, tick and evaluation: loading a question
// file (also one far larger than any real one, as a teacher might put in
// place of a question file by mistake), the clock text and the scoring.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/clock_text.h"
#include "core/evaluation.h"
#include "core/question_file.h"
#include "core/text_encoding.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t LargeFileBytes = 10 * 1024 * 1024;

long PeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A question file in the real layout: a heading line, the question, three
// answers, Czech letters throughout, CR LF line ends.
std::string QuestionFileBytes()
{
    std::string text;
    for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
        const std::string n = std::to_string(q);
        text += "Otázka číslo " + n + "\r\n";
        text += "Které zařízení počítače slouží k trvalému uložení dat a programů (" + n + ")?\r\n";
        text += "Operační paměť, ze které procesor čte instrukce\r\n";
        text += "Pevný disk nebo SSD, jež uchovají obsah i po vypnutí\r\n";
        text += "Grafická karta, která vykresluje obraz na monitoru\r\n";
    }
    return kvizomat::EncodeWindows1250(text);
}

// Files written once per run, in small pieces so that writing them does not
// raise the peak memory that the loads are measured against.
struct BenchFiles {
    fs::path folder;
    fs::path questionFile;
    fs::path manyLines;
    fs::path oneLine;
    long baselinePeakKiB = 0;

    BenchFiles()
    {
        folder = fs::temp_directory_path() / ("kvizomat_bench_core_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        const std::string question = QuestionFileBytes();
        questionFile = folder / "dubo01.dll";
        std::ofstream(questionFile, std::ios::binary) << question;

        manyLines = folder / "many_lines.dll";
        WriteRepeated(manyLines, question);
        std::string joined = question;
        for (char& c : joined)
            if (c == '\r' || c == '\n')
                c = ' ';
        oneLine = folder / "one_line.dll";
        WriteRepeated(oneLine, joined);
        baselinePeakKiB = PeakRssKiB();
    }
    ~BenchFiles()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    static void WriteRepeated(const fs::path& file, const std::string& piece)
    {
        std::ofstream out(file, std::ios::binary);
        for (std::uintmax_t written = 0; written < LargeFileBytes; written += piece.size())
            out << piece;
    }
};

const BenchFiles& Files()
{
    static const BenchFiles files;
    return files;
}

void LoadFile(benchmark::State& state, const fs::path BenchFiles::*which, bool reportPeak)
{
    const fs::path& file = Files().*which;
    const auto bytes = static_cast<std::int64_t>(fs::file_size(file));
    kvizomat::LoadQuestionSource(file);  // page cache warm
    std::size_t lines = 0;
    for (auto _ : state) {
        const std::vector<std::string> source = kvizomat::LoadQuestionSource(file);
        lines = source.size();
        benchmark::DoNotOptimize(source.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["lines"] = static_cast<double>(lines);
    if (reportPeak) {
        // Growth of the process's peak over its state before any load, per
        // byte of the file; meaningful when this benchmark runs alone.
        state.counters["peak_x_file"] =
            static_cast<double>(PeakRssKiB() - Files().baselinePeakKiB) * 1024.0 / static_cast<double>(bytes);
    }
}

BENCHMARK_CAPTURE(LoadFile, question_file_75_lines, &BenchFiles::questionFile, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadFile, large_10MB_many_lines, &BenchFiles::manyLines, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadFile, large_10MB_one_line, &BenchFiles::oneLine, true)->Unit(benchmark::kMillisecond);

void RemainingTimeText(benchmark::State& state)
{
    std::int32_t remaining = kvizomat::TimeLimitSeconds;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kvizomat::RemainingTimeText(remaining));
        remaining = remaining < -600 ? kvizomat::TimeLimitSeconds : remaining - 1;
    }
}
BENCHMARK(RemainingTimeText);

void Scoring(benchmark::State& state)
{
    kvizomat::ChosenAnswers chosen = {'b', 'a', 'a', 0, 'c', 'b', 'a', 'c', 'b', 0, 'b', 'c', 'a', 'a', 'c'};
    std::size_t turn = 0;
    for (auto _ : state) {
        const kvizomat::AnswerResults results = kvizomat::ComputeAnswerResults(chosen);
        benchmark::DoNotOptimize(kvizomat::ScoreText(kvizomat::Score(results)));
        // Vary one answer so that the scores differ from run to run.
        chosen[turn % chosen.size()] = "abc"[turn % 3];
        ++turn;
    }
}
BENCHMARK(Scoring);

}  // namespace

BENCHMARK_MAIN();
