// The convert command of vavizi-cli.
#include "cli/convert_sources.h"

#include "cli/console_output.h"
#include "cli/interrupt.h"
#include "cli/standard_output.h"
#include "cli/system_reason.h"
#include "cli/terminal_input.h"
#include "cli/terminal_run.h"
#include "core/conversion.h"
#include "core/digit_grouping.h"
#include "core/free_space.h"
#include "core/messages.h"
#include "core/path_rules.h"
#include "platform/folder_listing.h"
#include "platform/folder_space.h"

#include <string>

namespace vavizi::cli
{

namespace
{

// "vavizi-cli: warning: 3 sectors fail their EDC check (first: 1234, …); their data may be
// damaged"
std::string EdcWarning(const ConversionNotes& notes)
{
  // `count` is the total of failed sectors, while `first_edc_failures` lists only the first ones.
  // With count 3 and first {1234, 1300}, the text reads "3 sectors fail their EDC check (first:
  // 1234, 1300, …)".
  const std::int64_t count = notes.edc_failed_sectors;
  std::string numbers;
  for (const std::int64_t number : notes.first_edc_failures)
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
  // The ellipsis is added only when more sectors failed than are listed.
  if (count > static_cast<std::int64_t>(notes.first_edc_failures.size()))
    numbers += ", …";
  const std::string counted = GroupDigits(static_cast<std::uint64_t>(count));
  // With a single failure the listed number is that sector, so it is named without "first".
  if (count == 1)
    return "vavizi-cli: warning: 1 sector fails its EDC check (sector " + numbers +
           "); its data may be damaged\n";
  return "vavizi-cli: warning: " + counted + " sectors fail their EDC check (first: " + numbers +
         "); their data may be damaged\n";
}

// What the window's one-line message does not say: why an open failed, and what a finished image
// left out or carried along.
void ReportNotes(const std::string& source, const ConversionOutcome& outcome)
{
  const ConversionNotes& notes = outcome.notes;
  // A source that cannot be opened always gets its reason. A destination that cannot be opened
  // gets one only when a system error was recorded, and it names the destination path instead of
  // the source.
  if (outcome.result == ResultCode::SourceCannotOpen)
    ReportSystemReason(source, notes.system_error);
  if (outcome.result == ResultCode::CannotOpen && notes.system_error)
    ReportSystemReason(outcome.destination_path, notes.system_error);
  // The warnings below describe a finished image, so a failed conversion gets none of them.
  if (outcome.result != ResultCode::Done)
    return;
  if (notes.form2_sectors > 0)
  {
    // The --raw hint is given only for layout 4, raw Mode 2 Form 1.
    WriteError(
        "vavizi-cli: warning: " + GroupDigits(static_cast<std::uint64_t>(notes.form2_sectors)) +
        " Form 2 sectors (video, audio) kept only 2048 bytes each" +
        (notes.layout == 4 ? "; --raw keeps them whole" : "") + "\n");
  }
  if (notes.sectors_past_volume > 0)
  {
    WriteError("vavizi-cli: warning: " +
               GroupDigits(static_cast<std::uint64_t>(notes.sectors_past_volume)) +
               " sectors after the ISO 9660 volume (further tracks, audio) were copied into the "
               "image\n");
  }
  if (notes.edc_failed_sectors > 0)
    WriteError(EdcWarning(notes));
  if (notes.missing_bytes > 0)
  {
    WriteError("vavizi-cli: warning: the KEB image is cut short: " +
               GroupDigits(static_cast<std::uint64_t>(notes.missing_bytes)) +
               " bytes its header calls for are missing, the ISO image holds only the data "
               "present\n");
  }
}

}  // namespace

int ConvertSources(const CliOptions& options, FileSystem& files)
{
  // The destination is checked once, before any source, so that a wrong folder fails the whole run
  // at once. NOT_A_FOLDER gets its own message, and any other nonzero error gets the system's
  // reason.
  if (options.destination_folder)
  {
    const std::string& folder = *options.destination_folder;
    const SystemError problem = FolderProblem(folder);
    if (problem == NOT_A_FOLDER)
    {
      WriteError("vavizi-cli: destination " + folder + " is not a folder\n");
      return EXIT_FAILED;
    }
    if (problem)
    {
      WriteError("vavizi-cli: destination folder " + folder + ": " + SystemReason(problem) + "\n");
      return EXIT_FAILED;
    }
  }

  TerminalSettings settings;
  settings.raw_answer = options.raw_answer;
  settings.other_answers = options.other_answers;
  settings.description = options.description.value_or(text::DEFAULT_DESCRIPTION);
  // Progress is drawn only on a terminal stderr and never with -q. Questions can be asked only
  // when stdin is a terminal.
  settings.show_progress = !options.quiet && StandardErrorIsTerminal();
  settings.can_ask = StandardInputIsTerminal();
  settings.quiet = options.quiet;

  // One run serves every source, so its context, state and front carry over from one conversion to
  // the next.
  TerminalRun run(files, settings);

  bool all_done = true;
  for (std::size_t index = 0; index < options.files.size(); ++index)
  {
    // Checked before each source. With 5 sources and Ctrl-C seen at index 2, the message says 3
    // sources were not converted.
    if (InterruptRequested())
    {
      WriteError("vavizi-cli: stopped by Ctrl-C; " + std::to_string(options.files.size() - index) +
                 " source(s) not converted\n");
      break;
    }
    const std::string& source = options.files[index];
    // Each source has its own destination folder, either the one given or the source's own. Its
    // free space is measured again for every source, since the folder can differ and earlier
    // conversions use up space.
    const std::string folder = options.destination_folder.value_or(FolderOf(source));
    run.state.destination_free_space = FreeSpaceFigure(FreeBytesOfFolder(folder));
    const ConversionOutcome outcome = ConversionCommand(run.context, {source, folder});
    // The progress line is ended first, so that the outcome line does not run into it.
    run.front.FinishProgressLine();
    WriteOutput(outcome.message + "\n");
    // Each outcome line is flushed at once; if that fails, the run stops with EXIT_FAILED and no
    // later source is tried.
    if (!FlushStandardOutput())
      return EXIT_FAILED;
    ReportNotes(source, outcome);
    // A failed source does not stop the loop; it only makes the final status EXIT_FAILED.
    all_done = all_done && outcome.result == ResultCode::Done;
  }
  // Ended as Ctrl-C ends a program, so that a shell loop over many sources stops as well.
  if (InterruptRequested())
    EndByInterrupt();
  return all_done ? EXIT_ALL_DONE : EXIT_FAILED;
}

}  // namespace vavizi::cli
