// The half of folder listing both systems share: which entries the browsers show (no hidden ones,
// no name with a leading "."), the filter asked before the kind is looked up, and the order.
#include "platform/folder_listing.h"

#include "platform/folder_entries.h"

#include <utility>

namespace vavizi
{
namespace
{

std::vector<std::string> List(const std::string& folder, EntryKind kind, const NameFilter& wanted)
{
  std::vector<std::string> names;
  ReadFolderEntries(folder,
                    [&](FolderEntry& entry)
                    {
                      const std::string_view name = entry.Name();
                      if (name.empty() || name.front() == '.' || entry.Hidden())
                        return;
                      std::string kept(name);
                      if ((!wanted || wanted(kept)) && entry.Kind() == kind)
                        names.push_back(std::move(kept));
                    });
  SortByName(names);
  return names;
}

}  // namespace

std::vector<std::string> ListSubFolders(const std::string& folder)
{
  return List(folder, EntryKind::Folder, {});
}

std::vector<std::string> ListPlainFiles(const std::string& folder, const NameFilter& wanted)
{
  return List(folder, EntryKind::PlainFile, wanted);
}

}  // namespace vavizi
