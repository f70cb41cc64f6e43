// What vavizi-cli arranges with its system before it works: the arguments in the program's narrow
// encoding, and how the process behaves when its output is closed or it is told to stop. One
// implementation per system, chosen when the program is built.
#pragma once

#include <string>
#include <vector>

namespace vavizi::cli
{

// The process's arguments, argv[0] included, as the program keeps text: the bytes as given on
// POSIX; UTF-8 of the wide command line on Windows, whatever the system's code page.
[[nodiscard]] std::vector<std::string> ProcessArguments(int argc, char** argv);

// Before anything is written: a closed pipe on standard output is then a failed write, reported
// and ended with status 1, never a silent end.
void PrepareProcess();

// Before the first conversion: Ctrl-C becomes the abort button (cli/interrupt.h), and every other
// way of being ended leaves no temporary file behind.
void PrepareConversions();

}  // namespace vavizi::cli
