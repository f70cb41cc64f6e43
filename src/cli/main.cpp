// vavizi-cli: the conversions of VAVIZI without windows, for scripts and terminals.
#include "cli/cli_main.h"
#include "cli/process_setup.h"
#include "platform/system_file_system.h"

int main(int argc, char** argv)
{
  using namespace vavizi::cli;

  PrepareProcess();
  const std::unique_ptr<vavizi::FileSystem> files = vavizi::MakeSystemFileSystem();
  return CliMain(ProcessArguments(argc, argv), *files);
}
