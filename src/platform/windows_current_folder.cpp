// The current folder on Windows through the wide calls, and the plain form of a folder path with
// drive letters: "C:\" for a root, "\" between the parts, "/" taken as "\".
#include "core/ascii.h"
#include "core/path_rules.h"
#include "platform/current_folder.h"
#include "platform/windows_text.h"

#include <windows.h>

#include <vector>

namespace vavizi
{
namespace
{

// The root a path starts with: "C:\" for a drive, "\\server\share\" for a share; empty when the
// path is relative (or names its drive without a root, "C:disc"). `rest` is what follows the root.
std::string RootOf(std::string_view path, std::string_view& rest)
{
  if (path.size() >= 3 && IsDrivePrefix(path.substr(0, 2)) && IsPathSeparator(path[2]))
  {
    rest = path.substr(3);
    return std::string(1, ToUpperAscii(path[0])) + ":\\";
  }
  if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]))
  {
    // A share's root is its server and share name.
    std::string_view after = path.substr(2);
    std::string root = "\\\\";
    for (int part = 0; part < 2; ++part)
    {
      const std::size_t end = std::min(after.find_first_of(PATH_SEPARATORS), after.size());
      root.append(after.substr(0, end));
      root.push_back('\\');
      after = after.substr(std::min(end + 1, after.size()));
    }
    rest = after;
    return root;
  }
  rest = path;
  return {};
}

}  // namespace

bool ChangeCurrentFolder(const std::string& path)
{
  return !path.empty() && ::SetCurrentDirectoryW(SystemPath(path).c_str());
}

std::string CurrentFolder()
{
  const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
  if (needed == 0)
    return {};
  std::wstring folder(needed, L'\0');
  const DWORD length = ::GetCurrentDirectoryW(needed, folder.data());
  if (length == 0 || length >= needed)
    return {};
  folder.resize(length);
  return Narrow(folder);
}

std::string PlainFolderPath(std::string_view path, std::string_view base)
{
  std::string_view rest;
  std::string root = RootOf(path, rest);
  std::string whole;
  if (root.empty())
  {
    std::string_view base_rest;
    root = RootOf(base, base_rest);
    if (!path.empty() && IsPathSeparator(path.front()))
    {
      // "\disc": the root of the base's drive.
      whole = std::string(path);
    }
    else
    {
      // "C:disc" on the base's own drive, or a name relative to the base.
      if (path.size() >= 2 && IsDrivePrefix(path.substr(0, 2)))
        path.remove_prefix(2);
      whole = std::string(base_rest) + "\\" + std::string(path);
    }
  }
  else
  {
    whole = std::string(rest);
  }

  const std::vector<std::string_view> parts = PlainPathParts(whole);

  std::string plain = root;
  for (std::size_t i = 0; i < parts.size(); ++i)
  {
    if (i > 0)
      plain.push_back('\\');
    plain.append(parts[i]);
  }
  return plain;
}

}  // namespace vavizi
