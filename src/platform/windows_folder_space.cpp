// Free space on Windows: the bytes this user may still write on the volume holding the folder,
// quotas included.
#include "core/path_rules.h"
#include "platform/folder_space.h"
#include "platform/windows_text.h"

#include <windows.h>

#include <limits>

namespace vavizi
{

std::int64_t FreeBytesOfFolder(const std::string& folder)
{
  ULARGE_INTEGER available{};
  // A network share is only named with the separator after it ("\\server\share\").
  if (folder.empty() || !::GetDiskFreeSpaceExW(SystemPath(JoinPath(folder, "")).c_str(), &available,
                                               nullptr, nullptr))
    return -1;
  constexpr auto MAX = static_cast<ULONGLONG>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(std::min(available.QuadPart, MAX));
}

}  // namespace vavizi
