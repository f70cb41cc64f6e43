// The convert command of vavizi-cli: the core's conversion command once per source, through the
// terminal front, one outcome line per source on stdout.
#pragma once

#include "cli/cli_arguments.h"
#include "core/file_system.h"

namespace vavizi::cli
{

// Converts every source of `options` in order over `files` and returns the exit status. Stops
// before the next source once Ctrl-C has been pressed.
[[nodiscard]] int ConvertSources(const CliOptions& options, FileSystem& files);

}  // namespace vavizi::cli
