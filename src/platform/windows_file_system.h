// Files on Windows through the wide-character calls: 64-bit sizes and offsets, names in any script
// whatever the system's code page, and outputs that appear under their destination's name only
// when complete.
#pragma once

#include "core/file_system.h"

#include <cstdint>

namespace vavizi
{

// What a folder standing where a file is wanted gives: ERROR_DIRECTORY_NOT_SUPPORTED, "an operation
// is not supported on a directory" (the headers of MinGW-w64 lack its name).
inline constexpr std::uint32_t ERROR_FOLDER_IN_THE_WAY = 336;

// Errors are the system's own (GetLastError), ERROR_FOLDER_IN_THE_WAY or NOT_A_REGULAR_FILE.
class WindowsFileSystem final : public FileSystem
{
public:
  Opened<File> OpenRead(const std::string& path) override;
  // A hidden temporary file in the destination's folder (".vavizi-PID-N.tmp"), marked for deletion
  // from the start, so that the system removes it whenever the run does not finish: a failure, an
  // abort, Ctrl-C, a closed console window, even a process ended from the task manager.
  Opened<OutputFile> CreateOutput(const std::string& destination_path) override;
  bool Exists(const std::string& path) override;
  std::optional<FileIdentity> IdentityOf(const std::string& path) override;
};

}  // namespace vavizi
