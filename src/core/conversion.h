// The conversion command and its two routines. The command takes the selected source and the
// destination folder, picks the direction by extension, builds the destination path, asks before
// overwriting, runs one routine, shows the outcome as the message and closes every file it opened;
// it returns that outcome, so that each front can report it in its own way. The routines write the
// destination; its owner (core/destination.h) gives it its name or discards it.
#pragma once

#include "core/destination.h"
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

// Runs the routine of `direction` from `source` (open) to a new destination at
// `destination_path`, and gives the destination its name only when the routine is Done: Done once
// it has the name, WriteError when it could not take it, else the routine's code with whatever
// stood at the destination's name as it was.
[[nodiscard]] ResultCode RunRoutine(ConversionContext& context, Direction direction, File& source,
                                    const std::string& destination_path);

// KEB image to ISO image, from `source` (open) into `destination`, which it creates once the start
// question has been answered. Closes no file: the caller owns both.
[[nodiscard]] ResultCode ConvertKebToIso(ConversionContext& context, File& source,
                                         Destination& destination);

// CD image (2048-, 2336- or 2352-byte sectors) to KEB image, from `source` (open) into
// `destination`, which it creates once every question has been answered. Closes no file: the
// caller owns both.
[[nodiscard]] ResultCode ConvertImageToKeb(ConversionContext& context, File& source,
                                           Destination& destination);

// Sources of this length or more do not fit the format's 32-bit sizes.
inline constexpr std::int64_t MAXIMUM_SOURCE_LENGTH = std::int64_t{1} << 31;

}  // namespace vavizi
