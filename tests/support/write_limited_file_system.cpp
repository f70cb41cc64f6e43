// Outputs that run out of room.
#include "support/write_limited_file_system.h"

#include <algorithm>

namespace vavizi::testing
{
namespace
{

// Wraps a real output and keeps its own write position, so that a write crossing m_limit is cut
// short; every other call is passed straight to the wrapped output.
class LimitedOutput final : public OutputFile
{
public:
  LimitedOutput(std::unique_ptr<OutputFile> output, std::int64_t limit)
      : m_output(std::move(output)), m_limit(limit)
  {
  }

  IoResult Read(std::span<std::uint8_t> buffer) override { return m_output->Read(buffer); }

  IoResult Write(std::span<const std::uint8_t> data) override
  {
    // Clamped at zero when a seek has put the position past the limit. Example: limit 100,
    // position 90, a 20-byte write passes 10 bytes on and reports failure.
    const auto room = static_cast<std::size_t>(std::max<std::int64_t>(0, m_limit - m_position));
    const std::size_t taken = std::min(room, data.size());
    IoResult written = m_output->Write(data.first(taken));
    // Advances by what the inner output actually wrote, which can be fewer than taken.
    m_position += static_cast<std::int64_t>(written.count);
    // A shortened write fails even when the inner write succeeded, as a full disk reports it.
    written.failed = written.failed || taken < data.size();
    return written;
  }

  bool Seek(std::int64_t offset) override
  {
    if (!m_output->Seek(offset))
      return false;
    // The position moves only on a successful seek.
    m_position = offset;
    return true;
  }

  std::int64_t Length() override { return m_output->Length(); }
  std::optional<FileIdentity> Identity() override { return m_output->Identity(); }
  bool Close() override { return m_output->Close(); }
  bool Commit() override { return m_output->Commit(); }

private:
  std::unique_ptr<OutputFile> m_output;
  std::int64_t m_limit;
  std::int64_t m_position = 0;
};

}  // namespace

Opened<OutputFile> WriteLimitedFileSystem::CreateOutput(const std::string& destination_path)
{
  // A refused output comes back unchanged; only an opened one is wrapped.
  Opened<OutputFile> opened = m_files.CreateOutput(destination_path);
  if (opened.file)
    opened.file = std::make_unique<LimitedOutput>(std::move(opened.file), m_limit);
  return opened;
}

}  // namespace vavizi::testing
