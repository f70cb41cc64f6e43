// The system's reason for a failed open, said on standard error after the line the window would
// show: "vavizi-cli: PATH: No such file or directory".
#pragma once

#include <string>

namespace vavizi::cli
{

// The reason in words: the system's text for its error number, or "not a regular file".
[[nodiscard]] std::string SystemReason(int error);

// The system's own text for an error number: strerror of an errno value on POSIX; on Windows the
// message of a GetLastError value in the user's language.
[[nodiscard]] std::string SystemErrorText(int error);

// Writes "vavizi-cli: PATH: REASON" on standard error.
void ReportSystemReason(const std::string& path, int error);

}  // namespace vavizi::cli
