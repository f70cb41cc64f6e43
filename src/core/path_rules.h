// The rules by which the conversion command takes a source path apart and builds the destination
// path: the file name after the last separator, the extension from the name's first dot, the base
// name up to its last dot.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vavizi
{

// Paths are split on the system's separator bytes. On POSIX the kernel itself splits on byte 0x2F,
// which is never part of a multi-byte character in UTF-8 or CP932, so a plain scan is exact.
// Windows splits on "\" and "/" alike and joins with "\"; a drive letter's colon ends a
// drive-relative prefix ("C:disc.iso" is disc.iso in drive C's current folder). Paths inside the
// program are UTF-8 there too, never CP932, whose second bytes include 0x5C: a plain scan stays
// exact (docs/windows.md).
#if defined(_WIN32)
inline constexpr char PATH_SEPARATOR = '\\';
inline constexpr std::string_view PATH_SEPARATORS = "\\/";
inline constexpr bool DRIVE_LETTERS = true;
#else
inline constexpr char PATH_SEPARATOR = '/';
inline constexpr std::string_view PATH_SEPARATORS = "/";
inline constexpr bool DRIVE_LETTERS = false;
#endif

[[nodiscard]] constexpr bool IsPathSeparator(char c)
{
  return PATH_SEPARATORS.find(c) != std::string_view::npos;
}

// True for a bare drive prefix ("C:") where drive letters exist.
[[nodiscard]] constexpr bool IsDrivePrefix(std::string_view path)
{
  return DRIVE_LETTERS && path.size() == 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The part after the last separator (or a drive prefix; the whole path when there is none).
[[nodiscard]] std::string_view FileNameOf(std::string_view path);

// The folder part of `path` without its last separator: "." when there is none, the root itself
// for a file in a root ("/", "\" or "C:\"), the drive prefix for a drive-relative name ("C:").
[[nodiscard]] std::string FolderOf(std::string_view path);

// `path` with every separator the system accepts written as its own ("/" becomes "\" on
// Windows, so that messages show the paths as the system writes them); unchanged on POSIX.
[[nodiscard]] std::string NativeSeparators(std::string_view path);

// From the name's first "." to its end, ASCII letters in upper case; empty when there is no ".".
[[nodiscard]] std::optional<std::string> ExtensionOf(std::string_view name);

// The name without the part from its last ".".
[[nodiscard]] std::string_view BaseNameOf(std::string_view name);

// `folder`, a separator unless it already ends in one, then `name`. An empty folder is the current
// folder and gives `name` alone, as a bare drive prefix gives that drive's current folder.
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name);

// The names of `path` between its separators, read by name as the system would: empty names and
// "." dropped, ".." taking the name before it away (never above the first). A drive or share prefix
// is the caller's to strip first.
[[nodiscard]] std::vector<std::string_view> PlainPathParts(std::string_view path);

// One line of a folder list's path from the root down: a folder's name and its full path.
struct FolderStep
{
  std::string_view name;
  std::string_view path;
};

// The root, then each folder below it down to `folder` (which lies under `root`), each named by
// its own name and reached by `folder` up to its end. The separators of the system split it, and
// empty names between two of them are skipped; the views point into `root` and `folder`.
[[nodiscard]] std::vector<FolderStep> FolderSteps(std::string_view root, std::string_view folder);

// Which way a source goes, from its upper-cased extension; empty for an extension of neither kind.
struct ConversionPlan
{
  bool to_iso = false;        // ".KEB" becomes ".ISO"
  std::string new_extension;  // ".ISO" or ".KEB"
};
[[nodiscard]] std::optional<ConversionPlan> PlanForExtension(std::string_view upper_extension);

}  // namespace vavizi
