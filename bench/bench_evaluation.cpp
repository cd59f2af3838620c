// "Vyhodnotit": scoring, the score message, the result log, the results file
// and the results dialog, with the windows shown on the offscreen platform.
// Each iteration starts and answers a test and resets it afterwards, untimed.

#include <benchmark/benchmark.h>

#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "bench_platform.h"
#include "core/evaluation.h"

namespace {

// Paint events of one widget, counted only while `counting` is on.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : widget_(widget)
    {
        widget_->installEventFilter(this);
    }
    ~PaintCounter() override { widget_->removeEventFilter(this); }

    bool counting = false;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (counting && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QWidget* widget_;
};

// Ten right answers, three wrong ones and two left out: a middle verdict
// and both kinds of buttons in the results dialog.
void AnswerTest()
{
    for (int q = 1; q <= kvizomat::QuestionCount; ++q) {
        const int key = kvizomat::KeyButtonNumber(q);
        if (q <= 10)
            Form1->RadioButtonNumber(key)->setChecked(true);
        else if (q <= 13)
            Form1->RadioButtonNumber(key == 3 * q ? key - 1 : key + 1)->setChecked(true);
    }
}

enum class Measure {
    Handler,        // the handler alone; its repaint is left out of the timing
    WithRepaint,    // and the main window's repaint that follows
    DialogPainted,  // with repaint, and the results dialog shown and painted once
};

void Evaluation(benchmark::State& state, Measure measure)
{
    bench::BenchWindows windows;
    windows.system.showModals = measure == Measure::DialogPainted;
    PaintCounter button2(Form1->Button2);
    PaintCounter button8(Form1->Button8);
    int evaluations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Form1->Button5Click(Form1->Button5);
        AnswerTest();
        // Pressed on the last page, where both buttons show.
        Form1->PageControl1->setCurrentIndex(5);
        bench::ProcessPendingEvents();
        button2.counting = button8.counting = true;
        state.ResumeTiming();

        Form1->Button2Click(Form1->Button2);
        if (measure != Measure::Handler)
            bench::ProcessPendingEvents();

        state.PauseTiming();
        bench::ProcessPendingEvents();
        button2.counting = button8.counting = false;
        ++evaluations;
        if (Form1->TestRunning() || Form1->Button8->isHidden()) {
            state.SkipWithError("the evaluation did not finish");
            break;
        }
        Form1->Button8Click(Form1->Button8);
        bench::ProcessPendingEvents();
        windows.system.AdvanceClock(1);
        state.ResumeTiming();
    }
    if (windows.system.errors != 0)
        state.SkipWithError(qPrintable(windows.system.lastError));
    if (evaluations > 0) {
        // The slide-out of "Nový test" moves both buttons 160 times; the
        // window must still paint each of them once per evaluation.
        state.counters["Button2 paints"] = static_cast<double>(button2.paints) / evaluations;
        state.counters["Button8 paints"] = static_cast<double>(button8.paints) / evaluations;
    }
}
BENCHMARK_CAPTURE(Evaluation, Handler, Measure::Handler)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Evaluation, WithRepaint, Measure::WithRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Evaluation, DialogPainted, Measure::DialogPainted)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    const auto application = bench::MakeApplication(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
