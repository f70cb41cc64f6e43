// Windows' words for a GetLastError value, in the user's language, as its own programs say them;
// the C library's for an errno value.
#include "platform/system_error_text.h"
#include "platform/windows_text.h"

#include <windows.h>

#include <cstring>

namespace vavizi
{

namespace
{

std::string MessageOf(int error)
{
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr)
    return "error " + std::to_string(error);
  std::wstring message(text, length);
  ::LocalFree(text);
  // The system ends its messages with a full stop and a line end; ours stand in a line.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.'))
    message.pop_back();
  return Narrow(message);
}

}  // namespace

std::string SystemErrorText(const SystemError& error)
{
  switch (error.kind)
  {
    case SystemErrorKind::Errno:
      return std::strerror(error.code);
    case SystemErrorKind::Win32:
      return MessageOf(error.code);
    default:
      return {};
  }
}

}  // namespace vavizi
