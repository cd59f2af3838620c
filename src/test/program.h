#pragma once

#include <functional>

class QApplication;

namespace kvizomat {

// Maps the designed font names onto fonts this desktop has and sets the
// window font ("MS Sans Serif", 11 px) as the application's default.
void SetUpFonts(QApplication& application);

// Creates the main window, the about box and the results dialog once, in
// that order, and sets their program-wide instances.
void CreateWindows();
// Destroys them in reverse order and clears the instances.
void DestroyWindows();

// The whole program: title, windows, message loop. `afterFirstShow` runs once
// the main window is shown (benchmarks use it to quit after the first frame).
int RunProgram(int argc, char** argv, const std::function<void()>& afterFirstShow = {});

}  // namespace kvizomat
