// The contents of one folder as the browsers list them: its sub-folders for the folder list, its
// plain files for the file list. Names are the bytes on disk; hidden entries (a leading ".") are
// left out, as the browsers never show them. A listing is one pass of the system's directory
// reading: the kind of an entry comes with its name, and only a link (or an entry of a file system
// that does not tell kinds) is looked up, as each extra call per file costs, most of all on a
// network share.
#pragma once

#include "core/system_error.h"

#include <functional>
#include <string>
#include <vector>

namespace vavizi
{

// True when `path` is a folder (following links).
[[nodiscard]] bool IsFolder(const std::string& path);

// Why `path` cannot be used as a folder: none when it is one, NOT_A_FOLDER when something else
// stands there, else the system's error.
[[nodiscard]] SystemError FolderProblem(const std::string& path);

// Names of the sub-folders of `folder`, sorted; empty when it cannot be read.
[[nodiscard]] std::vector<std::string> ListSubFolders(const std::string& folder);

// Which names a listing keeps, asked before anything else is known of the entry.
using NameFilter = std::function<bool(const std::string& name)>;

// Names of the regular files of `folder` (links to regular files included) that `wanted` keeps (all
// when it is empty), sorted; empty when it cannot be read.
[[nodiscard]] std::vector<std::string> ListPlainFiles(const std::string& folder,
                                                      const NameFilter& wanted = {});

// The browsers' order: ASCII letters compared without regard to case, then the bytes.
[[nodiscard]] bool NameLess(const std::string& a, const std::string& b);

// Sorts `names` into the browsers' order (as by NameLess, with each name's folded form made once).
void SortByName(std::vector<std::string>& names);

}  // namespace vavizi
