// Why a call to the system failed, as one small value: which numbering the system's code belongs
// to and the code itself (an errno value, or a GetLastError value on Windows), or one of the kinds
// the program tells apart itself (something other than a regular file or a folder stands at the
// path). The program's own outcomes stay result codes; this is the reason beside them, for
// whoever words it (platform/system_error_text.h, vavizi-cli's reasons).
#pragma once

#include <cstdint>

namespace vavizi
{

enum class SystemErrorKind : std::uint8_t
{
  None,            // no failure
  Errno,           // `code` is an errno value
  Win32,           // `code` is a GetLastError value
  NotRegularFile,  // a FIFO, a device or a socket stands where a regular file is wanted
  NotFolder,       // something other than a folder stands where a folder is wanted
};

struct SystemError
{
  SystemErrorKind kind = SystemErrorKind::None;
  int code = 0;  // the system's number, for Errno and Win32

  // True for every kind but None.
  [[nodiscard]] explicit constexpr operator bool() const { return kind != SystemErrorKind::None; }
  friend constexpr bool operator==(const SystemError&, const SystemError&) = default;
};

// An errno value.
[[nodiscard]] constexpr SystemError ErrnoError(int code)
{
  return {SystemErrorKind::Errno, code};
}

// A GetLastError value.
[[nodiscard]] constexpr SystemError Win32Error(std::uint32_t code)
{
  return {SystemErrorKind::Win32, static_cast<int>(code)};
}

inline constexpr SystemError NOT_A_REGULAR_FILE{SystemErrorKind::NotRegularFile};
inline constexpr SystemError NOT_A_FOLDER{SystemErrorKind::NotFolder};

}  // namespace vavizi
