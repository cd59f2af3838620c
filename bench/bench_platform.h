#pragma once

// What the window benchmarks share: a platform that answers every dialog at
// once and never shows one, and the program's windows shown on the offscreen
// platform with the real one-second timer stopped, so that each benchmark
// drives the handlers itself.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/platform.h"
#include "test/program.h"
#include "test/test.h"

namespace bench {

[[noreturn]] inline void Fail(const char* what)
{
    std::fprintf(stderr, "bench setup failed: %s\n", what);
    std::abort();
}

inline void WaitUntilExposed(QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (waited.elapsed() > 5000)
            Fail("a window was not exposed");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// A temporary program folder with the sample question files, a clock that
// moves only when told to, and dialogs that close as soon as they open.
class BenchPlatform : public platform::Platform {
public:
    BenchPlatform()
    {
        if (!folder_.isValid())
            Fail("no temporary program folder");
        programFolder_ = folder_.path() + QLatin1Char('/');
        const QDir data(QStringLiteral(KVIZOMAT_DATA_DIR));
        const QStringList files = data.entryList({QStringLiteral("*.dll")}, QDir::Files);
        if (files.isEmpty())
            Fail("no sample data in " KVIZOMAT_DATA_DIR);
        for (const QString& name : files)
            if (!QFile::copy(data.filePath(name), programFolder_ + name))
                Fail("cannot copy the sample data");
    }

    QString ProgramFolder() const override { return programFolder_; }
    int WorkAreaHeight() const override { return 1000; }
    QMargins FrameMargins(const QWidget&) const override { return {}; }
    QTime CurrentTime() const override { return now; }
    kvizomat::TimeFormat LongTimeFormat() const override { return {"H:mm:ss", "AM", "PM"}; }
    QString UserName() const override { return QStringLiteral("zak"); }
    QString ComputerName() const override { return QStringLiteral("ucebna-01"); }
    void OpenLink(const QString&) override {}
    void CopyToClipboard(const QString&) override {}
    void Warning(const QString&) override { ++messages; }
    void Error(const QString& text) override
    {
        ++messages;
        ++errors;
        lastError = text;
    }
    void Information(const QString&) override { ++messages; }
    bool Confirmation(const QString&) override
    {
        ++messages;
        return true;
    }
    int ShowModal(QDialog& dialog) override
    {
        ++modals;
        if (showModals) {
            // Shown, painted once and closed, without a loop of its own.
            dialog.show();
            WaitUntilExposed(dialog);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            dialog.hide();
        }
        return QDialog::Accepted;
    }

    void AdvanceClock(int seconds) { now = now.addSecs(seconds); }

    QTime now{9, 5, 37};
    // Modal dialogs are painted once before they close, instead of not shown at all.
    bool showModals = false;
    int messages = 0;
    int errors = 0;
    int modals = 0;
    QString lastError;

private:
    QTemporaryDir folder_;
    QString programFolder_;
};

// Sends what the handlers posted (the pending update request among them) and
// lets the window repaint what changed, as the event loop would next.
inline void ProcessPendingEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The three windows over a BenchPlatform, the main window shown and exposed.
class BenchWindows {
public:
    BenchWindows()
        : installed_(system)
    {
        kvizomat::CreateWindows();
        Form1->Timer1->stop();
        Form1->show();
        WaitUntilExposed(*Form1);
        ProcessPendingEvents();
    }
    ~BenchWindows() { kvizomat::DestroyWindows(); }
    BenchWindows(const BenchWindows&) = delete;
    BenchWindows& operator=(const BenchWindows&) = delete;

    BenchPlatform system;

private:
    platform::ScopedPlatform installed_;
};

// The application every window benchmark runs in: offscreen unless a platform
// was chosen, with the program's fonts.
inline std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto application = std::make_unique<QApplication>(argc, argv);
    kvizomat::SetUpFonts(*application);
    return application;
}

// Google Benchmark's usual main, run once the program has set up what its
// benchmarks share.
inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
