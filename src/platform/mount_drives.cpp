// The system's drives over /proc/self/mountinfo, for a system without drive letters.
#include "platform/mount_table.h"
#include "platform/system_drives.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace vavizi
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

std::optional<Drive> DriveTable::DriveOf(std::string_view path)
{
  return DriveOfPath(Drives(), path);
}

}  // namespace vavizi
