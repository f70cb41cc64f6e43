// The window program's display and signals on Linux.
#include "process_setup.h"

#include "display_choice.h"

#include "platform/posix_file_system.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace vavizi
{

bool PrepareDisplay(const char* program)
{
  switch (ChooseDisplay(ProcessDisplayEnvironment()))
  {
    case DisplayChoice::AsGiven:
      break;
    // Overwriting the variable is harmless here: ChooseDisplay returns PreferX11 only when
    // QT_QPA_PLATFORM is empty.
    case DisplayChoice::PreferX11:
      ::setenv("QT_QPA_PLATFORM", X11_FIRST_PLATFORMS, 1);
      break;
    case DisplayChoice::NoDisplay:
      // A null program name is passed on as empty, which the message replaces with vavizi.
      std::fputs(NoDisplayMessage(program ? program : "").c_str(), stderr);
      return false;
  }
  return true;
}

void PrepareProcess()
{
  RemovePendingOutputsOnSignals({SIGINT, SIGTERM, SIGHUP});
}

}  // namespace vavizi
