// Reading the kernel's mount table through util-linux's libmount, which undoes the kernel's escapes
// and knows the pseudo file systems as the kernel gains them, and choosing the drives from it.
// Which mounts count as drives is recorded in docs/browsers.md.
#include "platform/mount_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <libmount.h>
#include <map>
#include <memory>
#include <sys/sysmacros.h>

namespace vavizi
{
namespace
{

// Mount paths below these folders belong to the system, whatever their type: /dev/shm, /run/user/N,
// /run/lock and the many package images under /snap are no place for the user's files.
constexpr std::array<std::string_view, 5> SYSTEM_FOLDERS = {"/proc", "/sys", "/dev", "/run",
                                                            "/snap"};
// Desktops mount removable media here, so it stays listed although it lies under /run.
constexpr std::string_view REMOVABLE_MEDIA_FOLDER = "/run/media";

// libmount counts these as pseudo file systems, having no device of their own, yet they hold the
// user's folders: memory disks such as /tmp, and the folders a virtual machine's host shares.
constexpr std::string_view FOLDER_HOLDING_PSEUDO_TYPES[] = {"ramfs", "tmpfs", "vboxsf", "virtiofs"};

struct TableRelease
{
  void operator()(libmnt_table* table) const { mnt_unref_table(table); }
};

struct StreamClose
{
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};

std::string TextOf(const char* text)
{
  return text != nullptr ? std::string(text) : std::string();
}

bool HoldsNoFolders(libmnt_fs* fs, std::string_view fs_type)
{
  return mnt_fs_is_pseudofs(fs) != 0 &&
         std::find(std::begin(FOLDER_HOLDING_PSEUDO_TYPES), std::end(FOLDER_HOLDING_PSEUDO_TYPES),
                   fs_type) == std::end(FOLDER_HOLDING_PSEUDO_TYPES);
}

// The entry of a mountinfo line; empty for a line of another table's form (libmount also reads
// fstab lines) and for a mount path that is not absolute.
std::optional<MountEntry> EntryOf(libmnt_fs* fs)
{
  const std::string mount_path = TextOf(mnt_fs_get_target(fs));
  if (mnt_fs_is_kernel(fs) == 0 || mount_path.empty() || mount_path.front() != '/')
  {
    return std::nullopt;
  }
  MountEntry entry;
  const dev_t device = mnt_fs_get_devno(fs);
  entry.device = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  entry.root = TextOf(mnt_fs_get_root(fs));
  entry.mount_path = mount_path;
  entry.fs_type = TextOf(mnt_fs_get_fstype(fs));
  entry.source = TextOf(mnt_fs_get_source(fs));
  const char* options = mnt_fs_get_vfs_options(fs);
  entry.read_only =
      options != nullptr && mnt_optstr_get_option(options, "ro", nullptr, nullptr) == 0;
  entry.pseudo = HoldsNoFolders(fs, entry.fs_type);
  return entry;
}

// libmount takes a table's form from its first line, so each line is read as a table of its own:
// a line of another form cannot change how the others are read.
std::optional<MountEntry> ParseLine(std::string_view line)
{
  const std::unique_ptr<std::FILE, StreamClose> stream(
      fmemopen(const_cast<char*>(line.data()), line.size(), "r"));
  const std::unique_ptr<libmnt_table, TableRelease> table(mnt_new_table());
  if (!stream || !table || mnt_table_parse_stream(table.get(), stream.get(), "mountinfo") != 0)
  {
    return std::nullopt;
  }
  libmnt_fs* fs = nullptr;
  if (mnt_table_first_fs(table.get(), &fs) != 0)
  {
    return std::nullopt;
  }
  return EntryOf(fs);
}

// True when `path` is `folder` or lies below it.
bool IsAtOrBelow(std::string_view path, std::string_view folder)
{
  if (folder == "/")
  {
    return !path.empty() && path.front() == '/';
  }
  return path.substr(0, folder.size()) == folder &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

bool IsSystemMountPath(std::string_view path)
{
  if (IsAtOrBelow(path, REMOVABLE_MEDIA_FOLDER))
  {
    return false;
  }
  return std::any_of(SYSTEM_FOLDERS.begin(), SYSTEM_FOLDERS.end(),
                     [path](std::string_view folder) { return IsAtOrBelow(path, folder); });
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text)
{
  std::vector<MountEntry> entries;
  std::size_t pos = 0;
  while (pos < text.size())
  {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty())
    {
      continue;
    }
    if (std::optional<MountEntry> entry = ParseLine(line))
    {
      entries.push_back(std::move(*entry));
    }
  }
  return entries;
}

std::vector<Drive> SelectDrives(const std::vector<MountEntry>& entries,
                                const std::function<bool(const std::string&)>& is_folder)
{
  // A later mount on the same path hides the earlier one: only the last is reachable.
  std::map<std::string, std::size_t> visible_by_path;
  for (std::size_t i = 0; i < entries.size(); ++i)
  {
    visible_by_path[entries[i].mount_path] = i;
  }

  std::vector<const MountEntry*> candidates;
  for (const auto& [path, index] : visible_by_path)
  {
    const MountEntry& entry = entries[index];
    // The root file system is a drive whatever its type: an overlay in a container or a live
    // system, the initial rootfs of a small one.
    if ((entry.pseudo && entry.mount_path != "/") || IsSystemMountPath(entry.mount_path) ||
        !is_folder(entry.mount_path))
    {
      continue;
    }
    candidates.push_back(&entry);
  }
  std::sort(candidates.begin(), candidates.end(),
            [&entries](const MountEntry* a, const MountEntry* b)
            { return a - entries.data() < b - entries.data(); });

  // One drive per device: the root file system if the device is mounted there, else a mount of the
  // whole file system, else the first in table order.
  auto rank = [](const MountEntry& entry)
  { return entry.mount_path == "/" ? 0 : (entry.root == "/" ? 1 : 2); };
  std::map<std::string, const MountEntry*> chosen_by_device;
  for (const MountEntry* entry : candidates)
  {
    auto [it, inserted] = chosen_by_device.emplace(entry->device, entry);
    if (!inserted && rank(*entry) < rank(*it->second))
    {
      it->second = entry;
    }
  }

  std::vector<const MountEntry*> chosen;
  for (const auto& [device, entry] : chosen_by_device)
  {
    chosen.push_back(entry);
  }
  std::sort(chosen.begin(), chosen.end(),
            [](const MountEntry* a, const MountEntry* b) { return a->mount_path < b->mount_path; });

  std::vector<Drive> drives;
  char letter = FIRST_DRIVE_LETTER;
  for (const MountEntry* entry : chosen)
  {
    if (letter > LAST_DRIVE_LETTER)
    {
      break;
    }
    drives.push_back(Drive{letter, entry->mount_path, entry->read_only});
    ++letter;
  }
  return drives;
}

std::optional<Drive> DriveOfPath(const std::vector<Drive>& drives, std::string_view path)
{
  const Drive* best = nullptr;
  for (const Drive& drive : drives)
  {
    if (IsAtOrBelow(path, drive.root) && (best == nullptr || drive.root.size() > best->root.size()))
    {
      best = &drive;
    }
  }
  if (best == nullptr)
  {
    return std::nullopt;
  }
  return *best;
}

}  // namespace vavizi
