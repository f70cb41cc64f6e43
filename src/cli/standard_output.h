// Standard output as scripts rely on it: a line that could not be written (a full disk, a closed
// pipe) is a failure, said on standard error.
#pragma once

namespace vavizi::cli
{

// Flushes standard output. False, after saying why on standard error (once), when anything
// written to it since the start was lost.
[[nodiscard]] bool FlushStandardOutput();

}  // namespace vavizi::cli
