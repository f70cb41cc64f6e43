// How a SystemError reads in a failed check: its kind and the system's number.
#pragma once

#include "core/system_error.h"

#include <ostream>

namespace vavizi
{

inline std::ostream& operator<<(std::ostream& out, const SystemError& error)
{
  switch (error.kind)
  {
    case SystemErrorKind::None:
      return out << "no error";
    case SystemErrorKind::Errno:
      return out << "errno " << error.code;
    case SystemErrorKind::Win32:
      return out << "Windows error " << error.code;
    case SystemErrorKind::NotRegularFile:
      return out << "not a regular file";
    case SystemErrorKind::NotFolder:
      return out << "not a folder";
  }
  return out;
}

}  // namespace vavizi
