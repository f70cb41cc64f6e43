// Standard output and error through the C library's streams: the bytes as they are.
#include "cli/console_output.h"

#include <cstdio>

namespace vavizi::cli
{

void WriteOutput(std::string_view text)
{
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void WriteError(std::string_view text)
{
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace vavizi::cli
