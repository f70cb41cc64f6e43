// Finding a drive by its letter.
#include "platform/drive.h"

#include "core/ascii.h"

namespace vavizi
{

std::optional<Drive> DriveOfLetter(const std::vector<Drive>& drives, char letter)
{
  letter = ToLowerAscii(letter);
  for (const Drive& drive : drives)
  {
    if (drive.letter == letter)
    {
      return drive;
    }
  }
  return std::nullopt;
}

}  // namespace vavizi
