// The C library's words for an errno value.
#include "cli/system_reason.h"

#include <cstring>

namespace vavizi::cli
{

std::string SystemErrorText(int error)
{
  return std::strerror(error);
}

}  // namespace vavizi::cli
