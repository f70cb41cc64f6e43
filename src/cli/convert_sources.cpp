// The convert command of vavizi-cli.
#include "cli/convert_sources.h"

#include "cli/interrupt.h"
#include "cli/standard_output.h"
#include "cli/system_reason.h"
#include "cli/terminal_front.h"
#include "core/conversion.h"
#include "core/digit_grouping.h"
#include "core/free_space.h"
#include "core/messages.h"
#include "core/path_rules.h"
#include "core/posix_file_system.h"
#include "core/program_state.h"
#include "core/system_clock.h"
#include "platform/folder_space.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vavizi::cli
{

std::string FolderOf(std::string_view path)
{
  const std::size_t separator = path.rfind(PATH_SEPARATOR);
  if (separator == std::string_view::npos)
    return ".";
  if (separator == 0)
    return std::string(1, PATH_SEPARATOR);
  return std::string(path.substr(0, separator));
}

namespace
{

// What the window's one-line message does not say: why an open failed, and what a finished image
// left out or carried along.
void ReportNotes(const std::string& source, const ConversionOutcome& outcome)
{
  const ConversionNotes& notes = outcome.notes;
  if (outcome.result == ResultCode::SourceCannotOpen)
    ReportSystemReason(source, notes.system_error);
  if (outcome.result == ResultCode::CannotOpen && notes.system_error != 0)
    ReportSystemReason(outcome.destination_path, notes.system_error);
  if (outcome.result != ResultCode::Done)
    return;
  if (notes.form2_sectors > 0)
  {
    std::fprintf(
        stderr,
        "vavizi-cli: warning: %s Form 2 sectors (video, audio) kept only 2048 bytes each%s\n",
        GroupDigits(static_cast<std::uint64_t>(notes.form2_sectors)).c_str(),
        notes.layout == 4 ? "; --raw keeps them whole" : "");
  }
  if (notes.sectors_past_volume > 0)
  {
    std::fprintf(
        stderr,
        "vavizi-cli: warning: %s sectors after the ISO 9660 volume (further tracks, audio) "
        "were copied into the image\n",
        GroupDigits(static_cast<std::uint64_t>(notes.sectors_past_volume)).c_str());
  }
  if (notes.missing_bytes > 0)
  {
    std::fprintf(stderr,
                 "vavizi-cli: warning: the KEB image is cut short: %s bytes its header calls for "
                 "are missing, the ISO image holds only the data present\n",
                 GroupDigits(static_cast<std::uint64_t>(notes.missing_bytes)).c_str());
  }
}

}  // namespace

int ConvertSources(const CliOptions& options)
{
  if (options.destination_folder)
  {
    const std::string& folder = *options.destination_folder;
    struct stat status
    {
    };
    if (::stat(folder.c_str(), &status) != 0)
    {
      std::fprintf(stderr, "vavizi-cli: destination folder %s: %s\n", folder.c_str(),
                   std::strerror(errno));
      return EXIT_FAILED;
    }
    if (!S_ISDIR(status.st_mode))
    {
      std::fprintf(stderr, "vavizi-cli: destination %s is not a folder\n", folder.c_str());
      return EXIT_FAILED;
    }
  }

  TerminalSettings settings;
  settings.raw_answer = options.raw_answer;
  settings.other_answers = options.other_answers;
  settings.description = options.description.value_or(text::DEFAULT_DESCRIPTION);
  settings.show_progress = !options.quiet && ::isatty(STDERR_FILENO) == 1;
  settings.can_ask = ::isatty(STDIN_FILENO) == 1;
  settings.quiet = options.quiet;

  TerminalFront front(settings);
  PosixFileSystem files;
  SystemClock clock;
  ProgramState state;
  state.align_to_clock_second = false;
  ConversionContext context{state, front, files, clock};

  bool all_done = true;
  for (std::size_t index = 0; index < options.files.size(); ++index)
  {
    if (InterruptRequested())
    {
      std::fprintf(stderr, "vavizi-cli: stopped by Ctrl-C; %zu source(s) not converted\n",
                   options.files.size() - index);
      break;
    }
    const std::string& source = options.files[index];
    const std::string folder = options.destination_folder.value_or(FolderOf(source));
    state.destination_free_space = FreeSpaceFigure(FreeBytesOfFolder(folder));
    const ConversionOutcome outcome = ConversionCommand(context, {source, folder});
    front.FinishProgressLine();
    std::printf("%s\n", outcome.message.c_str());
    if (!FlushStandardOutput())
      return EXIT_FAILED;
    ReportNotes(source, outcome);
    all_done = all_done && outcome.result == ResultCode::Done;
  }
  // Ended as Ctrl-C ends a program, so that a shell loop over many sources stops as well.
  if (InterruptRequested())
    EndByInterrupt();
  return all_done ? EXIT_ALL_DONE : EXIT_FAILED;
}

}  // namespace vavizi::cli
