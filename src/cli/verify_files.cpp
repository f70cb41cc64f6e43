// The verify command of vavizi-cli.
#include "cli/verify_files.h"

#include "cli/console_output.h"
#include "cli/interrupt.h"
#include "cli/process_setup.h"
#include "cli/standard_output.h"
#include "cli/system_reason.h"
#include "cli/terminal_input.h"
#include "cli/terminal_run.h"
#include "cli/verify_json.h"
#include "cli/verify_text.h"
#include "core/path_rules.h"

#include <vector>

namespace vavizi::cli
{

int VerifyFiles(const CliOptions& options, FileSystem& files)
{
  verify::DatRead dat;
  // A dat that cannot be used ends the command with EXIT_USAGE before any file is read.
  if (options.dat_file)
  {
    dat = verify::ReadDatFile(files, *options.dat_file);
    if (!dat.error.empty())
    {
      std::string reason = dat.error;
      if (dat.system_error)
        reason += ": " + SystemReason(dat.system_error);
      WriteError("vavizi-cli: dat file " + *options.dat_file + " " + reason + "\n");
      return EXIT_USAGE;
    }
  }

  // Ctrl-C handling is installed only once the dat file has been accepted.
  PrepareConversions();
  TerminalSettings settings;
  // The bar is drawn only when stderr is a terminal, so a redirected stderr gets no
  // carriage-return lines.
  settings.show_progress = !options.quiet && StandardErrorIsTerminal();
  settings.quiet = options.quiet;
  TerminalRun run(files, settings);

  std::vector<FileVerification> verified;
  bool all_pass = true;
  for (std::size_t index = 0; index < options.files.size(); ++index)
  {
    FileVerification file{options.files[index], {}, options.dat_file.has_value(), {}};
    // A Ctrl-C that arrived between files skips this one, and the check below stops the run.
    if (!InterruptRequested())
      file.verification = verify::VerifyImage(run.context, file.path);
    run.front.FinishProgressLine();
    // Three files, Ctrl-C during the second (index 1): 3 - 1 = 2 files, the current one included,
    // are counted as not verified.
    if (InterruptRequested() || file.verification.stopped)
    {
      WriteError("vavizi-cli: stopped by Ctrl-C; " + std::to_string(options.files.size() - index) +
                 " file(s) not verified\n");
      EndByInterrupt();
      return EXIT_FAILED;
    }
    verify::Verification& found = file.verification;
    // The reason goes both into the report's notes, first, and onto stderr.
    if (found.system_error)
    {
      found.notes.insert(found.notes.begin(),
                         "cannot be opened: " + SystemReason(found.system_error));
      ReportSystemReason(file.path, found.system_error);
    }
    // Only a file with digests is looked up; with an empty sha1, match stays empty and the file
    // cannot pass with a dat file.
    if (options.dat_file && !found.sha1.empty())
    {
      file.match = verify::FindInDat(dat.roms, static_cast<std::uint64_t>(found.size), found.sha1,
                                     found.crc32, std::string(FileNameOf(file.path)));
    }
    // One failing file makes the status EXIT_FAILED, but the remaining files are still verified.
    all_pass = file.Passes() && all_pass;
    if (!options.json)
    {
      // Text is written and flushed file by file, so a lost write ends the command at once; JSON
      // waits for every file.
      WriteOutput(VerificationText(file));
      if (!FlushStandardOutput())
        return EXIT_FAILED;
    }
    verified.push_back(std::move(file));
  }
  if (options.json)
    WriteOutput(VerificationJson(verified));
  return all_pass ? EXIT_ALL_DONE : EXIT_FAILED;
}

}  // namespace vavizi::cli
