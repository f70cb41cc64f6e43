// Folder contents on Windows through the wide-character search calls, whose entries carry their
// attributes, so nothing is looked up per file. Hidden and system entries are left out, as Windows'
// own file dialogs leave them out (and with them the hidden temporary of a conversion that is being
// written).
#include "core/path_rules.h"
#include "platform/folder_listing.h"
#include "platform/windows_text.h"

#include <windows.h>

namespace vavizi
{
namespace
{

enum class Kind
{
  Folder,
  PlainFile,
};

std::vector<std::string> List(const std::string& folder, Kind kind, const NameFilter& wanted)
{
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      ::FindFirstFileExW(SystemPath(JoinPath(folder, "*")).c_str(), FindExInfoBasic, &entry,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE)
    return names;
  do
  {
    const std::string name = Narrow(entry.cFileName);
    const DWORD attributes = entry.dwFileAttributes;
    if (name.empty() || name.front() == '.' ||
        (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
      continue;
    const bool is_folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (is_folder == (kind == Kind::Folder) && (!wanted || wanted(name)))
      names.push_back(name);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  SortByName(names);
  return names;
}

}  // namespace

bool IsFolder(const std::string& path)
{
  return !FolderProblem(path);
}

SystemError FolderProblem(const std::string& path)
{
  if (path.empty())
    return Win32Error(ERROR_PATH_NOT_FOUND);
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return Win32Error(::GetLastError());
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? SystemError{} : NOT_A_FOLDER;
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
