// vavizi-cli over the system's file system with outputs that take only so many bytes, as on a full
// disk, for the end-to-end tests of a full destination where no small quota can be had:
//
//   vavizi_write_limited_cli BYTES convert ...
#include "cli/cli_arguments.h"
#include "cli/cli_main.h"
#include "cli/process_setup.h"
#include "platform/system_file_system.h"
#include "support/write_limited_file_system.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
  using namespace vavizi;

  cli::PrepareProcess();
  std::vector<std::string> arguments = cli::ProcessArguments(argc, argv);
  if (arguments.size() < 2)
    return cli::EXIT_USAGE;
  const std::int64_t limit = std::stoll(arguments[1]);
  arguments.erase(arguments.begin() + 1);
  const std::unique_ptr<FileSystem> system = MakeSystemFileSystem();
  testing::WriteLimitedFileSystem files(*system, limit);
  return cli::CliMain(arguments, files);
}
