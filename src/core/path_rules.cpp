// Source and destination path rules of the conversion command.
#include "core/path_rules.h"

#include "core/ascii.h"

#include <algorithm>

namespace vavizi
{

namespace
{

// Where the name after the folder starts: behind the last separator, else behind a drive prefix.
std::size_t NameStart(std::string_view path)
{
  // With no separator, "C:disc.iso" gives 2 and "disc.iso" gives 0.
  const auto at = path.find_last_of(PATH_SEPARATORS);
  if (at != std::string_view::npos)
    return at + 1;
  return IsDrivePrefix(path.substr(0, 2)) ? 2 : 0;
}

}  // namespace

// The loop runs while at equals the size too, so the last name is taken even without a trailing
// separator; a missing separator (npos) is clamped to the path's end. For example, "a/./b/../c"
// gives ["a", "c"], and a leading ".." with nothing before it is dropped.
std::vector<std::string_view> PlainPathParts(std::string_view path)
{
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at <= path.size())
  {
    const std::size_t end = std::min(path.find_first_of(PATH_SEPARATORS, at), path.size());
    const std::string_view part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".")
      continue;
    if (part == "..")
    {
      if (!parts.empty())
        parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  return parts;
}

std::string_view FileNameOf(std::string_view path)
{
  return path.substr(NameStart(path));
}

std::string FolderOf(std::string_view path)
{
  const std::size_t start = NameStart(path);
  // A start of 0 means no separator and no drive prefix: the file lies in the current folder.
  if (start == 0)
    return ".";
  std::string_view folder = path.substr(0, start);
  // The separator before the name goes, unless it is the root's own.
  const bool root = start == 1 || (start == 3 && IsDrivePrefix(path.substr(0, 2)));
  if (IsPathSeparator(folder.back()) && !root)
    folder.remove_suffix(1);
  return std::string(folder);
}

std::string NativeSeparators(std::string_view path)
{
  std::string native(path);
  for (char& c : native)
  {
    if (IsPathSeparator(c))
      c = PATH_SEPARATOR;
  }
  return native;
}

std::optional<std::string> ExtensionOf(std::string_view name)
{
  // The first dot is used, so "disc.tar.iso" gives ".TAR.ISO" while BaseNameOf, which uses the
  // last dot, gives "disc.tar".
  const auto at = name.find('.');
  if (at == std::string_view::npos)
    return std::nullopt;
  return ToUpperAscii(name.substr(at));
}

std::string_view BaseNameOf(std::string_view name)
{
  const auto at = name.rfind('.');
  return at == std::string_view::npos ? name : name.substr(0, at);
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
  // The drive-prefix test is made on the whole folder, so "C:" and "disc.iso" join to
  // "C:disc.iso", not "C:\disc.iso".
  std::string path(folder);
  // Only the system's own separators count: on POSIX a backslash is an ordinary byte of a name.
  if (!path.empty() && !IsPathSeparator(path.back()) && !IsDrivePrefix(path))
    path.push_back(PATH_SEPARATOR);
  path.append(name);
  return path;
}

std::vector<FolderStep> FolderSteps(std::string_view root, std::string_view folder)
{
  std::vector<FolderStep> steps{{root, root}};
  // The scan starts behind the root's length, since `folder` is taken to begin with `root`. For
  // example, root "/home" and folder "/home/a/b" give ("/home", "/home"), ("a", "/home/a") and
  // ("b", "/home/a/b").
  std::size_t at = std::min(root.size(), folder.size());
  while (at < folder.size())
  {
    if (IsPathSeparator(folder[at]))
    {
      ++at;
      continue;
    }
    const std::size_t end = std::min(folder.find_first_of(PATH_SEPARATORS, at), folder.size());
    steps.push_back({folder.substr(at, end - at), folder.substr(0, end)});
    at = end;
  }
  return steps;
}

std::optional<ConversionPlan> PlanForExtension(std::string_view upper_extension)
{
  // Matching is exact, so a multi-dot extension such as ".TAR.ISO" yields no plan.
  if (upper_extension == ".KEB")
    return ConversionPlan{true, ".ISO"};
  if (upper_extension == ".IMG" || upper_extension == ".ISO")
    return ConversionPlan{false, ".KEB"};
  return std::nullopt;
}

}  // namespace vavizi
