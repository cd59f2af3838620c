/*
 * Hands the whole program to RunTeacherProgram and exits with its result.
 */
#include "ucitel/command_line.h"

int main(int argc, char** argv)
{
    return ucitel::RunTeacherProgram(argc, argv);
}
