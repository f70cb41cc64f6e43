// The system's drives over /proc/self/mountinfo, for a system without drive letters.
#include "platform/drive_table.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace vavizi
{
namespace
{

std::vector<Drive> ReadSystemDrives()
{
  std::ifstream file("/proc/self/mountinfo");
  std::stringstream text;
  text << file.rdbuf();
  const auto is_folder = [](const std::string& path)
  {
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  };
  std::vector<Drive> drives = SelectDrives(ParseMountInfo(text.str()), is_folder);
  if (drives.empty())
  {
    // Without a readable mount table the whole tree is still one drive.
    drives.push_back(Drive{FIRST_DRIVE_LETTER, "/", false});
  }
  return drives;
}

}  // namespace

std::optional<Drive> DriveTable::DriveOf(std::string_view path)
{
  return DriveOfPath(Drives(), path);
}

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
