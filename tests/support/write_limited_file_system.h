// A real file system whose outputs take only so many bytes, as a full disk takes them: a write
// that would pass the limit stores what fits and fails. For end-to-end runs of a full destination
// where the system offers no small quota to fill (Windows under Wine).
#pragma once

#include "core/file_system.h"

#include <cstdint>

namespace vavizi::testing
{

class WriteLimitedFileSystem final : public FileSystem
{
public:
  // Over `files`, which must outlive it; each output takes at most `limit` bytes.
  WriteLimitedFileSystem(FileSystem& files, std::int64_t limit) : m_files(files), m_limit(limit) {}

  Opened<File> OpenRead(const std::string& path) override { return m_files.OpenRead(path); }
  Opened<OutputFile> CreateOutput(const std::string& destination_path) override;
  bool Exists(const std::string& path) override { return m_files.Exists(path); }
  std::optional<FileIdentity> IdentityOf(const std::string& path) override
  {
    return m_files.IdentityOf(path);
  }

private:
  FileSystem& m_files;
  std::int64_t m_limit;
};

}  // namespace vavizi::testing
