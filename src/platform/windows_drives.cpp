// The system's drives on Windows: its drive letters. Drives that hold no file system (an unused
// letter, an unknown kind) are left out; the media of removable drives and CD drives are not
// touched, so that an empty drive never holds the browser up.
#include "core/ascii.h"
#include "platform/system_drives.h"

#include <windows.h>

namespace vavizi
{

std::vector<Drive> ReadSystemDrives()
{
  std::vector<Drive> drives;
  const DWORD letters = ::GetLogicalDrives();
  for (char letter = 'a'; letter <= 'z'; ++letter)
  {
    if ((letters & (DWORD{1} << (letter - 'a'))) == 0)
      continue;
    const std::string root = std::string(1, ToUpperAscii(letter)) + ":\\";
    const wchar_t wide_root[] = {static_cast<wchar_t>(ToUpperAscii(letter)), L':', L'\\', L'\0'};
    const UINT kind = ::GetDriveTypeW(wide_root);
    if (kind == DRIVE_UNKNOWN || kind == DRIVE_NO_ROOT_DIR)
      continue;
    drives.push_back(Drive{letter, root, kind == DRIVE_CDROM});
  }
  if (drives.empty())
    drives.push_back(Drive{FIRST_DRIVE_LETTER, "C:\\", false});
  return drives;
}

std::optional<Drive> DriveTable::DriveOf(std::string_view path)
{
  // A path names its drive by letter; a network path ("\\server\share") is on none.
  if (path.size() >= 2 && path[1] == ':')
    return DriveOf(path[0]);
  return std::nullopt;
}

}  // namespace vavizi
