// Checked flushing of standard output.
#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vavizi::cli
{

bool FlushStandardOutput()
{
  static bool reported = false;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && std::ferror(stdout) == 0)
    return true;
  if (!reported)
  {
    std::fprintf(stderr, "vavizi-cli: standard output: %s\n",
                 std::strerror(errno != 0 ? errno : EIO));
    reported = true;
  }
  return false;
}

}  // namespace vavizi::cli
