// The program's entry point: the application titled "VAVIZI", the main window, the version dialog
// and the description dialog created in that order, the event loop, and the exception display.
// The command line is not read. The exit code is 0, except when there is no display to open the
// window on: then one line on standard error says so, and the exit code is 1.
#include "application.h"
#include "process_setup.h"
#include "program_windows.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
  if (!vavizi::PrepareDisplay(argc > 0 ? argv[0] : nullptr))
    return 1;
  vavizi::Application application(argc, argv);
  vavizi::PrepareProcess();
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
