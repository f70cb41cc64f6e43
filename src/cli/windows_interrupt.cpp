// The Ctrl-C flag of vavizi-cli on Windows. The console calls the handler on a thread of its own;
// the copy loop sees the flag between two runs of sectors, as on POSIX.
#include "cli/interrupt.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace vavizi::cli
{
namespace
{

std::atomic<bool> g_interrupted{false};

BOOL WINAPI OnControl(DWORD event)
{
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
  {
    // A closed console window, a logoff or a shutdown: the process ends, and with it the pending
    // temporary, which the system removes.
    return FALSE;
  }
  // The first Ctrl-C waits for the copy loop; a second one is for a program that does not answer,
  // and lets the system end it.
  return g_interrupted.exchange(true) ? FALSE : TRUE;
}

}  // namespace

void InstallInterruptHandler()
{
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

bool InterruptRequested()
{
  return g_interrupted.load();
}

void EndByInterrupt()
{
  std::fflush(nullptr);
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

int InterruptDescriptor()
{
  return -1;
}

}  // namespace vavizi::cli
