// The process's arrangements on Windows: the wide command line, no system dialog boxes, and the
// console's Ctrl-C. A conversion's temporary is removed by the system whenever the process ends
// (platform/windows_file_system.h), so a closed console window or a stop from the task manager
// needs nothing here.
#include "cli/interrupt.h"
#include "cli/process_setup.h"
#include "platform/windows_text.h"

#include <windows.h>

#include <shellapi.h>

namespace vavizi::cli
{

std::vector<std::string> ProcessArguments(int, char**)
{
  // The narrow argv holds the system's code page, which cannot hold every name: the wide command
  // line can.
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr)
    return arguments;
  for (int index = 0; index < count; ++index)
    arguments.push_back(Narrow(wide[index]));
  ::LocalFree(wide);
  return arguments;
}

void PrepareProcess()
{
  // An empty CD drive or floppy drive is a failed call, never a box that waits for a click.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

void PrepareConversions()
{
  InstallInterruptHandler();
}

}  // namespace vavizi::cli
