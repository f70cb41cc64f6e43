// The system's own words for its errors, as its own programs say them.
#pragma once

#include "core/system_error.h"

#include <string>

namespace vavizi
{

// The words for the system's code in `error`: strerror of an errno value; on Windows the message
// of a GetLastError value in the user's language. Empty for the kinds that carry no code.
[[nodiscard]] std::string SystemErrorText(const SystemError& error);

}  // namespace vavizi
