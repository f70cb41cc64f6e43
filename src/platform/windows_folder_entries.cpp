// Folder entries on Windows through the wide-character search calls, whose entries carry their
// attributes, so nothing is looked up per file. Hidden and system entries are marked hidden, as
// Windows' own file dialogs leave them out (and with them the hidden temporary of a conversion that
// is being written).
#include "core/path_rules.h"
#include "platform/folder_entries.h"
#include "platform/folder_listing.h"
#include "platform/windows_text.h"

#include <windows.h>

namespace vavizi
{
namespace
{

class FoundEntry final : public FolderEntry
{
public:
  explicit FoundEntry(const WIN32_FIND_DATAW& entry)
      : m_name(Narrow(entry.cFileName)), m_attributes(entry.dwFileAttributes)
  {
  }

  std::string_view Name() const override { return m_name; }
  bool Hidden() const override
  {
    return (m_attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
  }
  EntryKind Kind() override
  {
    return (m_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder
                                                          : EntryKind::PlainFile;
  }

private:
  std::string m_name;
  DWORD m_attributes;
};

}  // namespace

void ReadFolderEntries(const std::string& folder, const std::function<void(FolderEntry&)>& visit)
{
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      ::FindFirstFileExW(SystemPath(JoinPath(folder, "*")).c_str(), FindExInfoBasic, &entry,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE)
    return;
  do
  {
    FoundEntry current(entry);
    visit(current);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
}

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

}  // namespace vavizi
