// Folder contents through opendir/readdir so that names which are not valid UTF-8 keep their bytes.
#include "platform/folder_listing.h"

#include "core/path_rules.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace vavizi
{
namespace
{

enum class Kind
{
  Folder,
  PlainFile,
};

std::vector<std::string> List(const std::string& folder, Kind kind)
{
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr)
  {
    return names;
  }
  while (const dirent* entry = ::readdir(dir))
  {
    const std::string name(entry->d_name);
    if (name.empty() || name.front() == '.')
    {
      continue;
    }
    struct stat info
    {
    };
    if (::stat(JoinPath(folder, name).c_str(), &info) != 0)
    {
      continue;
    }
    const bool wanted = kind == Kind::Folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
    if (wanted)
    {
      names.push_back(name);
    }
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(), NameLess);
  return names;
}

}  // namespace

bool IsFolder(const std::string& path)
{
  struct stat info
  {
  };
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int FolderProblem(const std::string& path)
{
  struct stat info
  {
  };
  if (::stat(path.c_str(), &info) != 0)
    return errno;
  return S_ISDIR(info.st_mode) ? 0 : NOT_A_FOLDER;
}

std::vector<std::string> ListSubFolders(const std::string& folder)
{
  return List(folder, Kind::Folder);
}

std::vector<std::string> ListPlainFiles(const std::string& folder)
{
  return List(folder, Kind::PlainFile);
}

}  // namespace vavizi
