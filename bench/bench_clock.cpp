// The one-second clock and the test start, with the windows shown on the
// offscreen platform.
//
//   bench_clock                       the benchmarks
//   bench_clock --idle=SECONDS [--running]
//                                     no benchmark: lets the real timer run for
//                                     that long and counts the event loop's runs,
//                                     its timer events and paints (a started
//                                     test with --running)
//
// Instructions per tick: run BM_ClockTick/iterations:200 under
// valgrind --tool=callgrind --instr-atstart=no (see README.md); only the
// timed ticks are instrumented.

#include <benchmark/benchmark.h>

// From Debian's valgrind package; without it the ticks are only timed.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "bench_platform.h"

namespace {

// Rewinds the elapsed seconds well before the time limit, so that the clock
// never evaluates the test by itself during a long run.
constexpr std::int32_t RewindAt = kvizomat::TimeLimitSeconds - 60;

// Counts the paint events that any widget receives while it lives.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A started test, looked at on the last page, where both remaining-time
// labels show: the most a tick repaints.
void StartTestOnLastPage(bench::BenchWindows& windows, benchmark::State& state)
{
    Form1->Button5Click(Form1->Button5);
    if (windows.system.errors != 0 || !Form1->TestRunning())
        state.SkipWithError("the test did not start");
    Form1->PageControl1->setCurrentIndex(5);
    bench::ProcessPendingEvents();
}

void Tick(bench::BenchWindows& windows)
{
    windows.system.AdvanceClock(1);
    Form1->Timer1Timer(Form1->Timer1);
    bench::ProcessPendingEvents();
}

// One clock tick during a test: the handler, then the repaint of what it changed.
void BM_ClockTick(benchmark::State& state)
{
    bench::BenchWindows windows;
    StartTestOnLastPage(windows, state);
    // Steady state: every digit drawn once, so the glyph caches are warm.
    for (int i = 0; i < 20; ++i)
        Tick(windows);
    double paintsPerTick = 0;
    {
        constexpr int counted = 10;
        PaintCounter counter;
        for (int i = 0; i < counted; ++i)
            Tick(windows);
        paintsPerTick = static_cast<double>(counter.paints) / counted;
    }

    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        if (ElapsedSeconds >= RewindAt) {
            state.PauseTiming();
            CALLGRIND_STOP_INSTRUMENTATION;
            ElapsedSeconds = 0;
            CALLGRIND_START_INSTRUMENTATION;
            state.ResumeTiming();
        }
        Tick(windows);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    state.counters["paints/tick"] = paintsPerTick;
    if (windows.system.messages != 0)
        state.SkipWithError("a message came up during the ticks");
}
BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);
// Fixed count for callgrind: its instructions divided by 200.
BENCHMARK(BM_ClockTick)->Iterations(200)->Unit(benchmark::kMicrosecond);

// "Spusť test": presence check, load and fill of the fifteen positions; the
// reset by "Nový test" between starts is not timed. The clock moves a second
// per start, so that the five question files take turns.
void TestStart(benchmark::State& state, bool withRepaint)
{
    bench::BenchWindows windows;
    for (auto _ : state) {
        Form1->Button5Click(Form1->Button5);
        if (withRepaint)
            bench::ProcessPendingEvents();
        state.PauseTiming();
        Form1->Button8Click(Form1->Button8);
        bench::ProcessPendingEvents();
        windows.system.AdvanceClock(1);
        state.ResumeTiming();
    }
    if (windows.system.errors != 0)
        state.SkipWithError(qPrintable(windows.system.lastError));
}
BENCHMARK_CAPTURE(TestStart, Handler, false)->Unit(benchmark::kMicrosecond);
// The same with the first page's repaint that follows.
BENCHMARK_CAPTURE(TestStart, WithRepaint, true)->Unit(benchmark::kMicrosecond);

// Lets the real timer run and reports the event loop's runs and what woke it.
int CountIdleWakeUps(int seconds, bool running)
{
    bench::BenchWindows windows;
    if (running) {
        Form1->Button5Click(Form1->Button5);
        if (!Form1->TestRunning()) {
            std::fputs("the test did not start\n", stderr);
            return 1;
        }
    }
    bench::ProcessPendingEvents();

    struct Counts : QObject {
        std::map<std::string, int> timers;
        int paints = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Timer)
                ++timers[std::string(watched->metaObject()->className()) + ' ' + watched->objectName().toStdString()];
            else if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counts;
    // Runs of the event loop that may wait first; whether one really slept
    // shows under strace (README.md).
    int loopRuns = 0;
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &counts, [&loopRuns] { ++loopRuns; });
    qApp->installEventFilter(&counts);
    Form1->Timer1->start();
    QTimer::singleShot(seconds * 1000, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    qApp->removeEventFilter(&counts);

    QWidget* focus = QApplication::focusWidget();
    std::printf("idle %d s (%s): %d event-loop runs, %.2f a second; %d paint events\n", seconds,
                running ? "test running" : "no test", loopRuns, static_cast<double>(loopRuns) / seconds, counts.paints);
    for (const auto& [receiver, count] : counts.timers)
        std::printf("  timer events for %s: %d\n", receiver.c_str(), count);
    std::printf("  focus: %s\n", focus ? qPrintable(focus->objectName()) : "none");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto application = bench::MakeApplication(argc, argv);
    int idleSeconds = 0;
    bool running = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--idle=", 7) == 0)
            idleSeconds = std::atoi(argv[i] + 7);
        else if (std::strcmp(argv[i], "--running") == 0)
            running = true;
    }
    if (idleSeconds > 0)
        return CountIdleWakeUps(idleSeconds, running);

    return bench::RunBenchmarks(argc, argv);
}
