// The system's reason for a failed open, said on standard error after the line the window would
// show: "vavizi-cli: PATH: No such file or directory".
#pragma once

#include <string>

namespace vavizi::cli
{

// The reason in words: the system's text for its error number, or "not a regular file".
[[nodiscard]] std::string SystemReason(int error);

// Writes "vavizi-cli: PATH: REASON" on standard error.
void ReportSystemReason(const std::string& path, int error);

}  // namespace vavizi::cli
