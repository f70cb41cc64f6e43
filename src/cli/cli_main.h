// vavizi-cli as a whole, over a file system given to it: the system's in the program, one that
// fails on demand in the tests of a full disk.
#pragma once

#include "core/file_system.h"

#include <string>
#include <vector>

namespace vavizi::cli
{

// Runs the command line `arguments` (argv[0] first, text as ProcessArguments gives it) and returns
// the exit status.
[[nodiscard]] int CliMain(const std::vector<std::string>& arguments, FileSystem& files);

}  // namespace vavizi::cli
