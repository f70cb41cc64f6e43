// Reasons of failed opens in words.
#include "cli/system_reason.h"

#include "cli/console_output.h"
#include "core/file_system.h"
#include "platform/system_error_text.h"

namespace vavizi::cli
{

std::string SystemReason(int error)
{
  if (error == NOT_A_REGULAR_FILE)
    return "not a regular file";
  return SystemErrorText(error);
}

void ReportSystemReason(const std::string& path, int error)
{
  WriteError("vavizi-cli: " + path + ": " + SystemReason(error) + "\n");
}

}  // namespace vavizi::cli
