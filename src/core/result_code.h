// Outcomes of a conversion command and the one-line message the window shows for each. One enum
// and one message table, indexed by the code, for both directions. Codes 0 to 6 are the values
// the conversion routines have always returned; 7 and 8 are read errors and oversized sources;
// the codes from 9 on end the command before a routine runs.
#pragma once

#include <string>
#include <string_view>

namespace vavizi
{

enum class ResultCode : int
{
  Done = 0,
  NotExpectedKind = 1,  // not a KEB image / not a recognised CD image
  NotUncompressed = 2,  // KEB image of a kind this program cannot read back
  WriteError = 3,       // a write, flush or close of the destination failed
  Aborted = 4,     // a question answered No, the description dialog cancelled, or the abort button
  CannotOpen = 5,  // the destination cannot be created (or is the source itself)
  NoSpace = 6,     // the destination drive has too little room
  ReadError = 7,   // the source could not be read
  TooLarge = 8,    // the source is 2 GiB or larger
  NothingSelected = 9,    // no file is selected
  NoExtension = 10,       // the source's name has no "."
  WrongExtension = 11,    // the source's extension is none of .KEB, .IMG, .ISO
  SourceCannotOpen = 12,  // the source cannot be opened for reading
  AlreadyRunning = 13,    // a conversion runs already: nothing was done, nothing is shown
};

enum class Direction
{
  KebToIso,
  ImageToKeb,
};

// The message for `code` in `direction`, `value` in place of its placeholder: the destination
// path for Done and CannotOpen, the extension for WrongExtension, the source path for
// SourceCannotOpen. Empty for the codes that show nothing (NotUncompressed when converting to a
// KEB image, which never happens, and AlreadyRunning).
[[nodiscard]] std::string ResultMessage(Direction direction, ResultCode code,
                                        std::string_view value);

}  // namespace vavizi
