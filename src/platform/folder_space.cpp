// Free space over statvfs.
#include "platform/folder_space.h"

#include <limits>
#include <sys/statvfs.h>

namespace vavizi
{

std::int64_t FreeBytesOfFolder(const std::string& folder)
{
  struct statvfs info
  {
  };
  // An empty folder gives -1 without calling statvfs.
  if (folder.empty() || statvfs(folder.c_str(), &info) != 0)
    return -1;
  const unsigned long long blocks = info.f_bavail;
  // f_bavail counts blocks of f_frsize; a system that leaves it zero is taken at f_bsize.
  const unsigned long long block_size = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  constexpr auto MAX = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
  // Multiplying would pass the 64-bit limit, so the largest number stands in; a zero block size
  // gives 0.
  if (block_size != 0 && blocks > MAX / block_size)
    return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(blocks * block_size);
}

}  // namespace vavizi
