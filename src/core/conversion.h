// The conversion command and its two routines. The command takes the selected source and the
// destination folder, picks the direction by extension, builds the destination path, asks before
// overwriting, runs one routine, shows the outcome as the message and closes every file it opened;
// it returns that outcome, so that each front can report it in its own way.
#pragma once

#include "core/program_state.h"
#include "core/result_code.h"

#include <optional>
#include <string>

namespace vavizi
{

// What the command is asked to convert.
struct ConversionRequest
{
  // Full path of the selected source; empty when nothing is selected.
  std::optional<std::string> source_path;
  // The folder the converted image goes to.
  std::string destination_folder;
};

// What became of a command.
struct ConversionOutcome
{
  ResultCode result = ResultCode::Done;
  // Meaningful once the source's extension has been accepted.
  Direction direction = Direction::ImageToKeb;
  // Empty until the destination path has been built.
  std::string destination_path;
  // The message the command showed last (UTF-8 words, the paths' bytes as they are); empty for
  // AlreadyRunning.
  std::string message;
  ConversionNotes notes;
};

// The command behind the start button, the file list's double-click and each source of vavizi-cli.
// Every outcome is shown through the front and returned; the files are closed when it returns.
// While a command runs, a second one does nothing and returns AlreadyRunning.
[[nodiscard]] ConversionOutcome ConversionCommand(ConversionContext& context,
                                                  const ConversionRequest& request);

// KEB image to ISO image. Expects the source open; leaves the source and any destination it
// created open for the command to close.
[[nodiscard]] ResultCode ConvertKebToIso(ConversionContext& context,
                                         const std::string& destination_path);

// CD image (2048-, 2336- or 2352-byte sectors) to KEB image. Expects the source open; closes the
// destination itself and leaves the source open.
[[nodiscard]] ResultCode ConvertImageToKeb(ConversionContext& context,
                                           const std::string& destination_path);

// Starts the destination for a routine: refuses the source itself, then creates a new file that
// takes the destination's name only when the run has succeeded. On success the state holds it.
// Nothing at the destination's name changes here.
[[nodiscard]] ResultCode OpenDestination(ConversionContext& context,
                                         const std::string& destination_path);

// Ends the destination the state holds, if any: with `keep`, gives the finished file its name
// (false when that failed: the destination is as it was); otherwise discards it.
[[nodiscard]] bool CloseDestination(ProgramState& state, bool keep);

// Sources of this length or more do not fit the format's 32-bit sizes.
inline constexpr std::int64_t MAXIMUM_SOURCE_LENGTH = std::int64_t{1} << 31;

}  // namespace vavizi
