#pragma once

#include <optional>

#include <QStringList>

class QTextStream;

namespace ucitel {

// Exit codes of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;  // --kontrola: a finding stops or damages a test; an export failed
inline constexpr int kExitUsage = 2;

// True when the arguments ask for work without the window (the program then
// needs no display).
bool WantsCommandLine(const QStringList& arguments);

// Runs "--kontrola DIR" or "--vysledky DIR... [--csv FILE] [--graf FILE]"
// (arguments without the program's name). Needs a QApplication.
int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The whole program: the window, or the command line.
int RunTeacherProgram(int argc, char** argv);

}  // namespace ucitel
