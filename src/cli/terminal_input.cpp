// The terminal on POSIX: a read of standard input that Ctrl-C ends.
#include "cli/terminal_input.h"

#include "cli/interrupt.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace vavizi::cli
{

bool StandardInputIsTerminal()
{
  return ::isatty(STDIN_FILENO) == 1;
}

bool StandardErrorIsTerminal()
{
  return ::isatty(STDERR_FILENO) == 1;
}

std::optional<std::string> ReadTerminalLine()
{
  std::string line;
  for (;;)
  {
    // Waiting on the interrupt descriptor too: a Ctrl-C just before the read would not end it.
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {InterruptDescriptor(), POLLIN, 0}};
    const int ready = ::poll(waits, 2, -1);
    if (InterruptRequested())
      return std::nullopt;
    if (ready < 0)
    {
      if (errno == EINTR)
        continue;
      return std::nullopt;
    }
    char byte = 0;
    const ssize_t count = ::read(STDIN_FILENO, &byte, 1);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      return std::nullopt;
    if (byte == '\n')
      return line;
    if (byte != '\r')
      line.push_back(byte);
  }
}

}  // namespace vavizi::cli
