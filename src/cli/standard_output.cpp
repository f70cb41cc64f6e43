// Checked flushing of standard output.
#include "cli/standard_output.h"

#include "cli/console_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vavizi::cli
{

bool FlushStandardOutput()
{
  // Kept across calls, so the reason is written at most once even when every later flush fails
  // too.
  static bool reported = false;
  const bool flushed = std::fflush(stdout) == 0;
  // ferror also catches a write lost before this flush, even when the flush itself succeeds.
  if (flushed && std::ferror(stdout) == 0)
    return true;
  if (!reported)
  {
    WriteError(std::string("vavizi-cli: standard output: ") +
               std::strerror(errno != 0 ? errno : EIO) + "\n");
    reported = true;
  }
  return false;
}

}  // namespace vavizi::cli
