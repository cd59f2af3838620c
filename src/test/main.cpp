/*
 * Runs the whole program and returns the message loop's exit code.
 */
#include "test/program.h"

int main(int argc, char** argv)
{
    return kvizomat::RunProgram(argc, argv);
}
