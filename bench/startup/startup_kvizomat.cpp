// The whole program, from the command line to the main window's first
// painted frame; compared against startup_bare.

#include "first_frame.h"
#include "test/program.h"
#include "test/test.h"

int main(int argc, char** argv)
{
    return kvizomat::RunProgram(argc, argv, [] { QuitAfterFirstFrame::Watch(Form1); });
}
