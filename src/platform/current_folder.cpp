// The current folder through the POSIX calls, which take and give the bytes of a path unchanged.
#include "platform/current_folder.h"

#include "core/path_rules.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace vavizi
{

// An empty path is refused without calling the system, so the current folder stays as it was.
bool ChangeCurrentFolder(const std::string& path)
{
  return !path.empty() && ::chdir(path.c_str()) == 0;
}

std::string CurrentFolder()
{
  std::vector<char> buffer(4096);
  // getcwd fails with ERANGE when the buffer is too short, so the buffer doubles from 4096 bytes;
  // after a failed try at 2 MiB, the first size above the 1 MiB limit, the folder counts as
  // unknown.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr)
  {
    if (errno != ERANGE || buffer.size() > (1U << 20))
    {
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

std::string PlainFolderPath(std::string_view path, std::string_view base)
{
  std::string whole;
  // An empty or relative path is joined under `base`: "a/../b" with base "/x" becomes "/x/a/../b"
  // before its parts are resolved.
  if (path.empty() || path.front() != '/')
  {
    whole.append(base);
    whole.push_back('/');
  }
  whole.append(path);

  const std::vector<std::string_view> parts = PlainPathParts(whole);

  std::string plain;
  for (const std::string_view part : parts)
  {
    plain.push_back('/');
    plain.append(part);
  }
  // With no parts left, as for "/" or "/..", the loop builds nothing, so the root is given back.
  return plain.empty() ? std::string("/") : plain;
}

}  // namespace vavizi
