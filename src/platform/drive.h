// One drive of the browsers, as every system gives it: a lower-case letter and the root folder it
// stands for (a mount path, or a drive letter's own root), and the finding of a drive by letter.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vavizi
{

struct Drive
{
  char letter = 'c';  // always lower case
  std::string root;   // the drive's root folder
  bool read_only = false;
  // Where drives are known by their letters alone, what names the drive beside its letter: a
  // volume's label in brackets ("[DATA]"), a network drive's share ("\\server\share"); empty
  // when there is none, and on systems whose drives are named by their roots.
  std::string label{};
};

inline constexpr char FIRST_DRIVE_LETTER = 'c';
inline constexpr char LAST_DRIVE_LETTER = 'z';

// The drive with this letter, either case; empty when there is none.
[[nodiscard]] std::optional<Drive> DriveOfLetter(const std::vector<Drive>& drives, char letter);

}  // namespace vavizi
