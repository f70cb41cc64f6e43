// Folder contents through opendir/readdir so that names which are not valid UTF-8 keep their bytes.
// The entry's type from readdir decides its kind; only links and entries of file systems that
// report no type are looked up, relative to the open folder.
#include "platform/folder_listing.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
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

// Whether the entry is of `kind`, links followed.
bool IsOfKind(int folder, const dirent& entry, Kind kind)
{
  switch (entry.d_type)
  {
    case DT_DIR:
      return kind == Kind::Folder;
    case DT_REG:
      return kind == Kind::PlainFile;
    case DT_LNK:
    case DT_UNKNOWN:
      break;
    default:  // pipes, devices, sockets
      return false;
  }
  struct stat info
  {
  };
  if (::fstatat(folder, entry.d_name, &info, 0) != 0)
    return false;
  return kind == Kind::Folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

std::vector<std::string> List(const std::string& folder, Kind kind, const NameFilter& wanted)
{
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr)
    return names;
  const int descriptor = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir))
  {
    if (entry->d_name[0] == '\0' || entry->d_name[0] == '.')
      continue;
    std::string name(entry->d_name);
    if ((!wanted || wanted(name)) && IsOfKind(descriptor, *entry, kind))
      names.push_back(std::move(name));
  }
  ::closedir(dir);
  SortByName(names);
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

SystemError FolderProblem(const std::string& path)
{
  struct stat info
  {
  };
  if (::stat(path.c_str(), &info) != 0)
    return ErrnoError(errno);
  return S_ISDIR(info.st_mode) ? SystemError{} : NOT_A_FOLDER;
}

std::vector<std::string> ListSubFolders(const std::string& folder)
{
  return List(folder, Kind::Folder, {});
}

std::vector<std::string> ListPlainFiles(const std::string& folder, const NameFilter& wanted)
{
  return List(folder, Kind::PlainFile, wanted);
}

}  // namespace vavizi
