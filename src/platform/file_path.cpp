// POSIX: the bytes as they are, never re-encoded.
#include "platform/file_path.h"

namespace vavizi
{

std::filesystem::path FilePath(std::string_view path)
{
  return std::filesystem::path(std::string(path));
}

}  // namespace vavizi
