// The system's reason for a failed open, said on standard error after the line the window would
// show: "vavizi-cli: PATH: No such file or directory".
#pragma once

#include "core/system_error.h"

#include <string>

namespace vavizi::cli
{

// The reason in words: the system's text for its code, or "not a regular file", "not a folder".
[[nodiscard]] std::string SystemReason(const SystemError& error);

// Writes "vavizi-cli: PATH: REASON" on standard error.
void ReportSystemReason(const std::string& path, const SystemError& error);

}  // namespace vavizi::cli
