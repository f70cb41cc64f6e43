// The system's drives on Windows: its drive letters. Drives that hold no file system (an unused
// letter, an unknown kind) are left out; the media of removable drives and CD drives are not
// touched, so that an empty drive never holds the browser up. A fixed drive is named by its
// volume's label, a network drive by its share.
#include "core/ascii.h"
#include "platform/system_drives.h"
#include "platform/windows_text.h"

#include <windows.h>

#include <winnetwk.h>

namespace vavizi
{

namespace
{

std::string Label(const wchar_t* root, UINT kind)
{
  if (kind == DRIVE_REMOTE)
  {
    const wchar_t device[] = {root[0], L':', L'\0'};
    wchar_t share[MAX_PATH + 1] = {};
    DWORD length = MAX_PATH;
    if (::WNetGetConnectionW(device, share, &length) == NO_ERROR)
      return Narrow(share);
    return {};
  }
  if (kind != DRIVE_FIXED && kind != DRIVE_RAMDISK)
    return {};
  wchar_t label[MAX_PATH + 1] = {};
  if (!::GetVolumeInformationW(root, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0) ||
      label[0] == L'\0')
    return {};
  return "[" + Narrow(label) + "]";
}

}  // namespace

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
    drives.push_back(Drive{letter, root, kind == DRIVE_CDROM, Label(wide_root, kind)});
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
