// The commands of vavizi-cli, after the arguments have been read.
#include "cli/cli_main.h"

#include "version.h"

#include "cli/cli_arguments.h"
#include "cli/console_output.h"
#include "cli/convert_sources.h"
#include "cli/file_report.h"
#include "cli/process_setup.h"
#include "cli/standard_output.h"
#include "cli/verify_files.h"
#include "core/path_rules.h"

namespace vavizi::cli
{
namespace
{

// Paths as the system writes them: on Windows "/" in an argument is taken and shown as "\".
void UseNativeSeparators(CliOptions& options)
{
  // Only the path options are rewritten, and only when present; the description is text, not a
  // path, and is left as given.
  if (options.destination_folder)
    options.destination_folder = NativeSeparators(*options.destination_folder);
  if (options.dat_file)
    options.dat_file = NativeSeparators(*options.dat_file);
  for (std::string& file : options.files)
    file = NativeSeparators(file);
}

}  // namespace

int CliMain(const std::vector<std::string>& arguments, FileSystem& files)
{
  // The pointers borrow the strings of `arguments`, which outlive the parse. The trailing null
  // mirrors a C argv, and the count passed leaves it out.
  std::vector<const char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  const CliParse parse = ParseCliArguments(static_cast<int>(arguments.size()), argv.data());
  // A usage error runs no command: the reason, the synopsis and a pointer to --help go to stderr,
  // and the status is EXIT_USAGE (64).
  if (!parse.options)
  {
    WriteError("vavizi-cli: " + parse.error + "\n" + UsageText("vavizi-cli") +
               "(vavizi-cli --help tells more)\n");
    return EXIT_USAGE;
  }
  // A copy, so that the separators can be rewritten without touching `parse`.
  CliOptions options = *parse.options;
  UseNativeSeparators(options);
  int status = EXIT_ALL_DONE;
  switch (options.command)
  {
    case CliCommand::Help:
      WriteOutput(HelpText("vavizi-cli"));
      break;
    case CliCommand::Version:
      WriteOutput(std::string("vavizi-cli ") + VERSION_TEXT + "\n");
      break;
    case CliCommand::Info:
      status = ReportFiles(options, files);
      break;
    case CliCommand::Verify:
      status = VerifyFiles(options, files);
      break;
    case CliCommand::Convert:
      // Only convert ignores SIGXFSZ, installs the Ctrl-C handler and removes unfinished outputs
      // on SIGTERM or SIGHUP; the other commands keep the default signal handling.
      PrepareConversions();
      status = ConvertSources(options, files);
      break;
  }
  // Standard output is buffered, so a write that fails at the end (a closed pipe, a full disk)
  // turns even a successful command into EXIT_FAILED.
  return FlushStandardOutput() ? status : EXIT_FAILED;
}

}  // namespace vavizi::cli
