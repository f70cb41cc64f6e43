// Standard output and error on Windows: a console gets wide characters (WriteConsoleW), which show
// Japanese on any console without touching its code page; a file or a pipe gets the UTF-8 bytes
// through the C library's stream, with its line ends.
#include "cli/console_output.h"
#include "platform/windows_text.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace vavizi::cli
{
namespace
{

bool IsConsole(DWORD which)
{
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

void Write(std::FILE* stream, DWORD which, std::string_view text)
{
  static const bool output_console = IsConsole(STD_OUTPUT_HANDLE);
  static const bool error_console = IsConsole(STD_ERROR_HANDLE);
  if (!(which == STD_OUTPUT_HANDLE ? output_console : error_console))
  {
    std::fwrite(text.data(), 1, text.size(), stream);
    return;
  }
  // What the stream holds goes first, so that the order stays.
  std::fflush(stream);
  const std::wstring wide = Wide(text);
  std::size_t written = 0;
  while (written < wide.size())
  {
    DWORD count = 0;
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - written, 8192));
    if (!::WriteConsoleW(::GetStdHandle(which), wide.data() + written, piece, &count, nullptr) ||
        count == 0)
      return;
    written += count;
  }
}

}  // namespace

void WriteOutput(std::string_view text)
{
  Write(stdout, STD_OUTPUT_HANDLE, text);
}

void WriteError(std::string_view text)
{
  Write(stderr, STD_ERROR_HANDLE, text);
  std::fflush(stderr);
}

}  // namespace vavizi::cli
