#pragma once

#include <memory>

#include "support/fake_platform.h"

class TForm1;

// A fresh set of the program's three windows over a fake platform, with the
// real one-second timer stopped: tests tick the clock by calling the handler.
class WindowsFixture {
public:
    enum class MainWindow { Shown, Hidden };

    explicit WindowsFixture(MainWindow mainWindow = MainWindow::Shown);
    ~WindowsFixture();
    WindowsFixture(const WindowsFixture&) = delete;
    WindowsFixture& operator=(const WindowsFixture&) = delete;

    FakePlatform& system() { return *system_; }
    TForm1& form();

    // Calls the clock's handler `count` times.
    void Tick(int count = 1);

    // Presses "Spusť test" with the sample question files in the program folder.
    void StartTest();

private:
    std::unique_ptr<FakePlatform> system_;
    std::unique_ptr<platform::ScopedPlatform> installed_;
};

// True when no top-level window other than those listed is left visible.
bool NoStrayWindows();
