// What every file system can do with reads and writes alone: a read or write that must move all,
// the copy between two files through a buffer, and the parts of sectors moved together before one
// write.
#include "core/file_system.h"

#include <algorithm>
#include <cstring>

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

bool File::ReadAll(std::span<std::uint8_t> buffer)
{
  const IoResult read = Read(buffer);
  return !read.failed && read.count == buffer.size();
}

bool File::WriteAll(std::span<const std::uint8_t> data)
{
  const IoResult written = Write(data);
  return !written.failed && written.count == data.size();
}

IoResult File::WriteParts(std::span<std::uint8_t> run, SectorParts parts)
{
  std::uint8_t* end = run.data();
  for (std::size_t at = 0; parts.stride > 0 && run.size() - at >= parts.stride; at += parts.stride)
  {
    std::memmove(end, run.data() + at + parts.offset, parts.size);
    end += parts.size;
  }
  return Write(std::span<const std::uint8_t>(run.data(), end));
}

}  // namespace vavizi
