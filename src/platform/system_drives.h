// The drives of this system as its own part reads them (the mount table, or the drive letters);
// SystemDriveTable keeps them.
#pragma once

#include "platform/drive_table.h"

#include <vector>

namespace vavizi
{

// The drives in letter order; never empty.
[[nodiscard]] std::vector<Drive> ReadSystemDrives();

}  // namespace vavizi
