// The system's half of folder listing: one pass of the system's directory reading, each entry with
// its name, whether the system hides it, and its kind, looked up only when asked, since a look-up
// per file costs (most of all on a network share). What a listing keeps and in which order is the
// same on every system (folder_listing.cpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vavizi
{

enum class EntryKind
{
  Folder,
  PlainFile,
  Other,  // a FIFO, a device, a socket, a link to nothing
};

// One entry of the folder being read; valid only during the call it is handed to.
class FolderEntry
{
public:
  // The name's bytes as the system gives them (UTF-8 on Windows).
  [[nodiscard]] virtual std::string_view Name() const = 0;
  // True when the system marks the entry hidden (Windows' hidden and system attributes).
  [[nodiscard]] virtual bool Hidden() const = 0;
  // The entry's kind, links followed.
  [[nodiscard]] virtual EntryKind Kind() = 0;

protected:
  ~FolderEntry() = default;
};

// Hands each entry of `folder` to `visit`, in the system's order; nothing when it cannot be read.
void ReadFolderEntries(const std::string& folder, const std::function<void(FolderEntry&)>& visit);

}  // namespace vavizi
