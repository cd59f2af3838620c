// The teacher's program: checking the question files (with the width
// measurement in the pupil's window), rendering the five preview pages, and
// reading a class's results files.
//
//   bench_ucitel                          all of them
//   bench_ucitel --benchmark_filter=Results
//
// ReadResults reports "heap/record": the heap bytes that the read results
// hold, divided by the number of records (glibc's mallinfo2).

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_platform.h"
#include "core/class_results.h"
#include "core/evaluation.h"
#include "core/question_file.h"
#include "core/result_log.h"
#include "ucitel/pupil_view.h"

namespace {

namespace fs = std::filesystem;

// The pupil's window made once, as the teacher's window keeps it; it lives
// in main(), inside the application's lifetime.
ucitel::PupilView* sharedView = nullptr;

ucitel::PupilView& View()
{
    return *sharedView;
}

void CheckFolderWithWidths(benchmark::State& state)
{
    bench::BenchPlatform system;
    std::size_t findings = 0;
    for (auto _ : state)
        findings = ucitel::CheckFolder(View(), system.ProgramFolder()).size();
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(CheckFolderWithWidths)->Unit(benchmark::kMillisecond);

// The first check also creates the pupil's window.
void PupilViewCreate(benchmark::State& state)
{
    for (auto _ : state) {
        ucitel::PupilView view;
        benchmark::DoNotOptimize(&view);
    }
}
BENCHMARK(PupilViewCreate)->Unit(benchmark::kMillisecond);

void RenderFivePages(benchmark::State& state)
{
    bench::BenchPlatform system;
    const std::vector<std::string> lines =
        kvizomat::LoadQuestionSource(ucitel::ToPath(system.ProgramFolder() + QStringLiteral("dubo01.dll")));
    for (auto _ : state) {
        const ucitel::PupilView::Preview preview = View().Render(lines);
        benchmark::DoNotOptimize(preview.pages.size());
    }
}
BENCHMARK(RenderFivePages)->Unit(benchmark::kMillisecond);

// N results files in 30 folders, as copied from 30 computers; read warm.
void ReadResults(benchmark::State& state)
{
    const int files = static_cast<int>(state.range(0));
    const fs::path root = fs::temp_directory_path() / ("kvizomat_bench_results_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (int i = 0; i < files; ++i) {
        const fs::path folder = root / ("pc" + std::to_string(i % 30)) / "results";
        if (i < 30)
            fs::create_directories(folder);
        const int score = i % 16;
        const std::string user = "zak" + std::to_string(i);
        const std::string bytes = kvizomat::ResultsFileBytes(
            {" 9 minut a 12 sekund", kvizomat::ScoreText(score), user + " ", "pc" + std::to_string(i % 30) + " "});
        std::ofstream(folder / kvizomat::ResultsFileName(user, kvizomat::ScoreText(score)), std::ios::binary) << bytes;
    }
    std::size_t records = 0;
    double heapPerRecord = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        const kvizomat::ClassResults results = kvizomat::ReadResultsFolders({root});
        const std::size_t after = mallinfo2().uordblks;
        records = results.rows.size();
        heapPerRecord = static_cast<double>(after - before) / static_cast<double>(std::max<std::size_t>(records, 1));
    }
    fs::remove_all(root);
    if (records != static_cast<std::size_t>(files))
        bench::Fail("not every results file was read");
    state.counters["records"] = static_cast<double>(records);
    state.counters["heap/record"] = heapPerRecord;
}
BENCHMARK(ReadResults)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    const auto application = bench::MakeApplication(argc, argv);
    ucitel::PupilView view;
    sharedView = &view;
    return bench::RunBenchmarks(argc, argv);
}
