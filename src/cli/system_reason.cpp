// Reasons of failed opens in words.
#include "cli/system_reason.h"

#include "cli/console_output.h"
#include "platform/system_error_text.h"

namespace vavizi::cli
{

std::string SystemReason(const SystemError& error)
{
  // The two kinds named here get fixed words; every other kind takes the system's text through
  // SystemErrorText.
  switch (error.kind)
  {
    case SystemErrorKind::NotRegularFile:
      return "not a regular file";
    case SystemErrorKind::NotFolder:
      return "not a folder";
    default:
      return SystemErrorText(error);
  }
}

void ReportSystemReason(const std::string& path, const SystemError& error)
{
  // The path is written as given, between the program's name and the reason, on one line.
  WriteError("vavizi-cli: " + path + ": " + SystemReason(error) + "\n");
}

}  // namespace vavizi::cli
