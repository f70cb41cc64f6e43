// The C library's words for an errno value.
#include "platform/system_error_text.h"

#include <cstring>

namespace vavizi
{

std::string SystemErrorText(int error)
{
  return std::strerror(error);
}

}  // namespace vavizi
