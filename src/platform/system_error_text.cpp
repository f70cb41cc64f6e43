// The C library's words for an errno value; POSIX has no other numbering.
#include "platform/system_error_text.h"

#include <cstring>

namespace vavizi
{

std::string SystemErrorText(const SystemError& error)
{
  switch (error.kind)
  {
    case SystemErrorKind::Errno:
      return std::strerror(error.code);
    case SystemErrorKind::Win32:
      return "error " + std::to_string(error.code);
    default:
      return {};
  }
}

}  // namespace vavizi
