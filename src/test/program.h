#pragma once

#include <functional>

class QApplication;
class QCoreApplication;
class QLocale;
class QTranslator;

namespace kvizomat {

// Maps the designed font names onto fonts this desktop has and sets the
// window font ("MS Sans Serif", 11 px) as the application's default.
void SetUpFonts(QApplication& application);

// Loads Qt's own translations for `locale`, so that the toolkit's captions
// (the message boxes' Yes and No) speak the user's language. Returns the
// installed translator, owned by the application, or null when none exists.
QTranslator* InstallToolkitTranslations(QCoreApplication& application, const QLocale& locale);

// Creates the main window, the about box and the results dialog once, in
// that order, and sets their program-wide instances.
void CreateWindows();
// Destroys them in reverse order and clears the instances.
void DestroyWindows();

// The whole program: title, windows, message loop. It reads no command line:
// Qt sees only the program's name, never options such as -style or -reverse.
// `afterFirstShow` runs once the main window is shown (benchmarks use it to
// quit after the first frame).
int RunProgram(int argc, char** argv, const std::function<void()>& afterFirstShow = {});

}  // namespace kvizomat
