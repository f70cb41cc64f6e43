// The copy between two files that every file system can do: read into a buffer, write it out.
#include "core/file_system.h"

#include <algorithm>

namespace vavizi
{

CopyResult File::CopyFrom(File& source, std::size_t count, std::span<std::uint8_t> scratch)
{
  CopyResult result;
  while (result.count < count && !scratch.empty())
  {
    const std::size_t step = std::min(count - result.count, scratch.size());
    const IoResult read = source.Read(scratch.first(step));
    // What came before a read error is not written: a copy stops at whole pieces.
    if (read.failed)
    {
      result.read_failed = true;
      break;
    }
    const IoResult written = Write(scratch.first(read.count));
    result.count += written.count;
    if (written.failed || written.count < read.count)
    {
      result.write_failed = true;
      break;
    }
    if (read.count < step)
      break;
  }
  return result;
}

}  // namespace vavizi
