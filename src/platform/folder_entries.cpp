// Folder entries through opendir/readdir, so that names which are not valid UTF-8 keep their
// bytes. The entry's type from readdir decides its kind; only links and entries of file systems
// that report no type are looked up, relative to the open folder.
#include "platform/folder_entries.h"

#include "platform/folder_listing.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace vavizi
{
namespace
{

class DirectoryEntry final : public FolderEntry
{
public:
  DirectoryEntry(int folder, const dirent& entry) : m_folder(folder), m_entry(entry) {}

  std::string_view Name() const override { return m_entry.d_name; }
  bool Hidden() const override { return false; }

  EntryKind Kind() override
  {
    switch (m_entry.d_type)
    {
      case DT_DIR:
        return EntryKind::Folder;
      case DT_REG:
        return EntryKind::PlainFile;
      case DT_LNK:
      case DT_UNKNOWN:
        break;
      default:  // pipes, devices, sockets
        return EntryKind::Other;
    }
    struct stat info
    {
    };
    if (::fstatat(m_folder, m_entry.d_name, &info, 0) != 0)
      return EntryKind::Other;
    return S_ISDIR(info.st_mode)   ? EntryKind::Folder
           : S_ISREG(info.st_mode) ? EntryKind::PlainFile
                                   : EntryKind::Other;
  }

private:
  int m_folder;
  const dirent& m_entry;
};

}  // namespace

void ReadFolderEntries(const std::string& folder, const std::function<void(FolderEntry&)>& visit)
{
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr)
    return;
  const int descriptor = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir))
  {
    DirectoryEntry current(descriptor, *entry);
    visit(current);
  }
  ::closedir(dir);
}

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

}  // namespace vavizi
