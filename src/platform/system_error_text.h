// The system's own words for its error numbers, as its own programs say them.
#pragma once

#include <string>

namespace vavizi
{

// strerror of an errno value on POSIX; on Windows the message of a GetLastError value in the
// user's language.
[[nodiscard]] std::string SystemErrorText(int error);

}  // namespace vavizi
