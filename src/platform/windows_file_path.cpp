// Windows: the UTF-8 path as the wide path of Windows' own calls.
#include "platform/file_path.h"
#include "platform/windows_text.h"

namespace vavizi
{

std::filesystem::path FilePath(std::string_view path)
{
  return std::filesystem::path(SystemPath(path));
}

}  // namespace vavizi
