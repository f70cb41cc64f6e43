// The window program's arrangements on Windows. A conversion's temporary is removed by the system
// however the process ends (platform/windows_file_system.h), so no handler is needed for that.
#include "process_setup.h"

#include <windows.h>

namespace vavizi
{

bool PrepareDisplay(const char*)
{
  return true;
}

void PrepareProcess()
{
  // The drive selectors list every drive: an empty CD drive or floppy drive is a failed call,
  // never a box that waits for a click.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

}  // namespace vavizi
