// Windows' words for an error number, in the user's language, as its own programs say them.
#include "platform/system_error_text.h"
#include "platform/windows_text.h"

#include <windows.h>

namespace vavizi
{

std::string SystemErrorText(int error)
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

}  // namespace vavizi
