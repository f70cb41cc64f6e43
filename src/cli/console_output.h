// Where vavizi-cli's words go: its UTF-8 text to standard output and standard error. On Windows a
// console is written in wide characters, so that Japanese shows whatever the console's code page;
// a file or a pipe gets the UTF-8 bytes everywhere (docs/windows.md).
#pragma once

#include <string_view>

namespace vavizi::cli
{

// Appends to standard output, buffered; FlushStandardOutput says whether it arrived.
void WriteOutput(std::string_view text);

// Writes to standard error at once.
void WriteError(std::string_view text);

}  // namespace vavizi::cli
