// The program's entry point: the application titled "VAVIZI", the main window, the version dialog
// and the description dialog created in that order, the event loop, and the exception display.
// The command line is not read. The exit code is 0, except when there is no display to open the
// window on: then one line on standard error says so, and the exit code is 1.
#include "application.h"
#include "display_choice.h"
#include "program_windows.h"

#include "core/posix_file_system.h"

#include <QApplication>

#include <csignal>
#include <exception>

int main(int argc, char** argv)
{
  if (!vavizi::PrepareDisplay(argc > 0 ? argv[0] : nullptr))
    return 1;
  vavizi::Application application(argc, argv);
  // An image being written when the program is ended by a signal leaves nothing behind.
  vavizi::RemovePendingOutputsOnSignals({SIGINT, SIGTERM, SIGHUP});
  try
  {
    vavizi::PrepareApplication(application);
    vavizi::CreateWindows();
    QApplication::exec();
  }
  catch (const std::exception& error)
  {
    vavizi::ShowException(error.what());
  }
  vavizi::DestroyWindows();
  return 0;
}
