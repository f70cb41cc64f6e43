// Reasons of failed opens in words.
#include "cli/system_reason.h"

#include "core/file_system.h"

#include <cstdio>
#include <cstring>

namespace vavizi::cli
{

std::string SystemReason(int error)
{
  if (error == NOT_A_REGULAR_FILE)
    return "not a regular file";
  return std::strerror(error);
}

void ReportSystemReason(const std::string& path, int error)
{
  std::fprintf(stderr, "vavizi-cli: %s: %s\n", path.c_str(), SystemReason(error).c_str());
}

}  // namespace vavizi::cli
