// The process's arrangements on POSIX: its signals.
#include "cli/process_setup.h"

#include "cli/interrupt.h"
#include "platform/posix_file_system.h"

#include <csignal>

namespace vavizi::cli
{

std::vector<std::string> ProcessArguments(int argc, char** argv)
{
  return std::vector<std::string>(argv, argv + argc);
}

void PrepareProcess()
{
  std::signal(SIGPIPE, SIG_IGN);
}

void PrepareConversions()
{
  // A write beyond the file-size limit then fails like any other write and is reported.
  std::signal(SIGXFSZ, SIG_IGN);
  InstallInterruptHandler();
  RemovePendingOutputsOnSignals({SIGTERM, SIGHUP});
}

}  // namespace vavizi::cli
