// A path of the program's as the standard library's file streams and std::filesystem take it. The
// program keeps paths as bytes: the name's own bytes on POSIX, UTF-8 on Windows, where a narrow
// path given to the standard library would be read in the ANSI code page and lose every name
// that page cannot hold.
#pragma once

#include <filesystem>
#include <string_view>

namespace vavizi
{

[[nodiscard]] std::filesystem::path FilePath(std::string_view path);

}  // namespace vavizi
