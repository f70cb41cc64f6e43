// The free space of the file system that holds a folder: the one figure behind the destination
// check of vavizi-cli and every drive's free-space panel.
#pragma once

#include <cstdint>
#include <string>

namespace vavizi
{

// Bytes available to this user on the file system holding `folder` (statvfs f_bavail x f_frsize,
// capped at the largest 64-bit number), or -1 when they cannot be told.
[[nodiscard]] std::int64_t FreeBytesOfFolder(const std::string& folder);

}  // namespace vavizi
