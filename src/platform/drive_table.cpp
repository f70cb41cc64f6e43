// The drive table's rules every system shares; the drives themselves come from the system's own
// part (mount_drives.cpp, windows_drives.cpp).
#include "platform/drive_table.h"

#include "platform/system_drives.h"

namespace vavizi
{

std::optional<Drive> DriveTable::DriveOf(char letter)
{
  return DriveOfLetter(Drives(), letter);
}

std::string DriveTable::RootOf(char letter)
{
  const std::optional<Drive> drive = DriveOf(letter);
  return drive ? drive->root : std::string();
}

const std::vector<Drive>& SystemDriveTable::Drives()
{
  if (!m_read)
  {
    Refresh();
  }
  return m_drives;
}

void SystemDriveTable::Refresh()
{
  m_drives = ReadSystemDrives();
  m_read = true;
}

DriveTable& ProcessDriveTable()
{
  static SystemDriveTable table;
  return table;
}

}  // namespace vavizi
