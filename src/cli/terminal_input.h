// The terminal as vavizi-cli asks its questions on it: whether there is one, and one typed line.
// One implementation per system: a terminal device on POSIX, a console on Windows.
#pragma once

#include <optional>
#include <string>

namespace vavizi::cli
{

[[nodiscard]] bool StandardInputIsTerminal();
[[nodiscard]] bool StandardErrorIsTerminal();

// One line typed on standard input, without its line end, in UTF-8 where the system types wide
// characters; empty at Ctrl-C, at the end of the input or on an error, so that nobody said yes.
[[nodiscard]] std::optional<std::string> ReadTerminalLine();

}  // namespace vavizi::cli
