// Long life: the program on a school computer runs test after test all day.
// One run of this benchmark is 500 cycles of "Spusť test", answers, the clock
// running fast (to the time limit in every fourth cycle), "Vyhodnotit" with
// the results dialog painted, and "Nový test". After a warm-up, the resident
// memory, the open file descriptors and the live QObjects must stay flat.
//
//   build/bench/bench_long_life      # 500 cycles, the first 50 of them warm-up

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "bench_platform.h"
#include "core/evaluation.h"

// Qt's hook table (qhooks_p.h): entries 3 and 4 are called for every QObject
// created and destroyed. Debuggers and GammaRay count objects the same way.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

constexpr int AddQObjectHook = 3;
constexpr int RemoveQObjectHook = 4;
std::atomic<long> liveQObjects{0};

void ObjectAdded(QObject*)
{
    ++liveQObjects;
}

void ObjectRemoved(QObject*)
{
    --liveQObjects;
}

long ResidentKiB()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long OpenFileDescriptors()
{
    return static_cast<long>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

struct Snapshot {
    long residentKiB = 0;
    long fileDescriptors = 0;
    long qobjects = 0;
};

Snapshot Take()
{
    bench::ProcessPendingEvents();
    // Objects deleted later go now, as the event loop would let them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {ResidentKiB(), OpenFileDescriptors(), liveQObjects.load()};
}

// Cycle n answers n mod 16 questions right, so the scores (and with them the
// results files) go round all sixteen names.
void Answer(int cycle)
{
    const int right = cycle % 16;
    for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
        const int key = kvizomat::KeyButtonNumber(q);
        if (q <= right)
            Form1->RadioButtonNumber(key)->click();
        else if (q % 3 != 0)
            Form1->RadioButtonNumber(key == 3 * q ? key - 1 : key + 1)->click();
    }
}

bool Cycle(bench::BenchPlatform& system, int cycle)
{
    Form1->PageControl1->setCurrentIndex(0);
    Form1->Button5->click();
    if (!Form1->TestRunning())
        return false;
    Answer(cycle);
    Form1->PageControl1->setCurrentIndex(cycle % 6);
    // A fast clock: every fourth test runs into the time limit, which
    // evaluates it; the others are evaluated by the button part-way.
    const int ticks = cycle % 4 == 0 ? kvizomat::TimeLimitSeconds : 30 + cycle % 600;
    for (int tick = 0; tick < ticks; ++tick) {
        system.AdvanceClock(1);
        Form1->Timer1Timer(Form1->Timer1);
        if (tick % 100 == 0)
            bench::ProcessPendingEvents();
    }
    if (Form1->TestRunning()) {
        Form1->PageControl1->setCurrentIndex(5);
        Form1->Button2->click();
    }
    bench::ProcessPendingEvents();
    if (Form1->TestRunning() || !Form1->Button8->isEnabled())
        return false;
    Form1->Button8->click();
    bench::ProcessPendingEvents();
    return true;
}

void LongLife(benchmark::State& state)
{
    const int cycles = static_cast<int>(state.range(0));
    const int warmUp = cycles / 10;
    qtHookData[AddQObjectHook] = reinterpret_cast<quintptr>(&ObjectAdded);
    qtHookData[RemoveQObjectHook] = reinterpret_cast<quintptr>(&ObjectRemoved);

    for (auto _ : state) {
        bench::BenchWindows windows;
        windows.system.showModals = true;
        Snapshot warm;
        long peakKiB = 0;
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            if (!Cycle(windows.system, cycle)) {
                state.SkipWithError(("cycle " + std::to_string(cycle) + " did not end evaluated: "
                                     + windows.system.lastError.toStdString())
                                        .c_str());
                break;
            }
            if (cycle == warmUp)
                warm = Take();
            if (cycle > warmUp)
                peakKiB = std::max(peakKiB, ResidentKiB());
        }
        const Snapshot end = Take();
        if (windows.system.errors != 0)
            state.SkipWithError(qPrintable(windows.system.lastError));

        state.counters["cycles"] = cycles;
        state.counters["RSS warm KiB"] = static_cast<double>(warm.residentKiB);
        state.counters["RSS end KiB"] = static_cast<double>(end.residentKiB);
        state.counters["RSS growth KiB"] = static_cast<double>(end.residentKiB - warm.residentKiB);
        state.counters["RSS peak KiB"] = static_cast<double>(peakKiB);
        state.counters["fds warm"] = static_cast<double>(warm.fileDescriptors);
        state.counters["fds end"] = static_cast<double>(end.fileDescriptors);
        state.counters["QObjects warm"] = static_cast<double>(warm.qobjects);
        state.counters["QObjects end"] = static_cast<double>(end.qobjects);
        state.counters["evaluations"] = windows.system.modals;
        // What the allocator holds for later, apart from what is in use.
        malloc_trim(0);
        state.counters["RSS end after trim KiB"] = static_cast<double>(ResidentKiB());
    }

    qtHookData[AddQObjectHook] = 0;
    qtHookData[RemoveQObjectHook] = 0;
}
BENCHMARK(LongLife)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    const auto application = bench::MakeApplication(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
