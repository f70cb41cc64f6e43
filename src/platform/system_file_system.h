// The file system of the system the program runs on: PosixFileSystem or WindowsFileSystem, chosen
// when the program is built.
#pragma once

#include "core/file_system.h"

#include <memory>

namespace vavizi
{

[[nodiscard]] std::unique_ptr<FileSystem> MakeSystemFileSystem();

}  // namespace vavizi
