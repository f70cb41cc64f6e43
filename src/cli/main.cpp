// vavizi-cli: the conversions of VAVIZI without windows, for scripts and terminals.
#include "version.h"

#include "cli/cli_arguments.h"
#include "cli/convert_sources.h"
#include "cli/file_report.h"
#include "cli/interrupt.h"
#include "cli/standard_output.h"
#include "core/posix_file_system.h"

#include <csignal>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
  using namespace vavizi::cli;

  const CliParse parse = ParseCliArguments(argc, argv);
  if (!parse.options)
  {
    std::fprintf(stderr, "vavizi-cli: %s\n%s(vavizi-cli --help tells more)\n", parse.error.c_str(),
                 UsageText("vavizi-cli").c_str());
    return EXIT_USAGE;
  }
  const CliOptions& options = *parse.options;
  // A closed pipe on standard output is then a failed write, reported and ended with status 1.
  std::signal(SIGPIPE, SIG_IGN);
  int status = EXIT_ALL_DONE;
  switch (options.command)
  {
    case CliCommand::Help:
      std::fputs(HelpText("vavizi-cli").c_str(), stdout);
      break;
    case CliCommand::Version:
      std::printf("vavizi-cli %s\n", vavizi::VERSION_TEXT);
      break;
    case CliCommand::Info:
      status = ReportFiles(options);
      break;
    case CliCommand::Convert:
      // A write beyond the file-size limit then fails like any other write and is reported.
      std::signal(SIGXFSZ, SIG_IGN);
      InstallInterruptHandler();
      vavizi::RemovePendingOutputsOnSignals({SIGTERM, SIGHUP});
      status = ConvertSources(options);
      break;
  }
  return FlushStandardOutput() ? status : EXIT_FAILED;
}
