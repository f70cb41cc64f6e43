// The console on Windows: a line read in wide characters, which Ctrl-C ends.
#include "cli/interrupt.h"
#include "cli/terminal_input.h"
#include "platform/windows_text.h"

#include <windows.h>

namespace vavizi::cli
{
namespace
{

bool IsConsole(DWORD which)
{
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

// The console calls the Ctrl-C handler on a thread of its own, just after the read it ended has
// returned: the flag is given a moment to rise.
bool InterruptArrives()
{
  for (int wait = 0; wait < 20 && !InterruptRequested(); ++wait)
    ::Sleep(10);
  return InterruptRequested();
}

}  // namespace

bool StandardInputIsTerminal()
{
  return IsConsole(STD_INPUT_HANDLE);
}

bool StandardErrorIsTerminal()
{
  return IsConsole(STD_ERROR_HANDLE);
}

std::optional<std::string> ReadTerminalLine()
{
  std::wstring line;
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  for (;;)
  {
    wchar_t characters[256];
    DWORD count = 0;
    if (!::ReadConsoleW(input, characters, 256, &count, nullptr) || count == 0)
    {
      (void)InterruptArrives();
      return std::nullopt;
    }
    if (InterruptRequested())
      return std::nullopt;
    line.append(characters, count);
    const std::size_t end = line.find(L'\n');
    if (end != std::wstring::npos)
    {
      line.resize(end);
      if (!line.empty() && line.back() == L'\r')
        line.pop_back();
      return Narrow(line);
    }
  }
}

}  // namespace vavizi::cli
