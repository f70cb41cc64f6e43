// The destination's one owner: created unnamed, named on Commit, discarded otherwise.
#include "core/destination.h"

#include <utility>

namespace vavizi
{

Destination::Destination(FileSystem& files, std::string path)
    : m_files(files), m_path(std::move(path))
{
}

Destination::~Destination()
{
  // Closing an output that was not committed discards it.
  if (m_output)
    (void)m_output->Close();
}

ResultCode Destination::Create(File& source, SystemError& reason)
{
  // The source by another name (a link to it) would be replaced by its own conversion.
  if (const auto destination_identity = m_files.IdentityOf(m_path))
  {
    const auto source_identity = source.Identity();
    if (!source_identity || *source_identity == *destination_identity)
      return ResultCode::CannotOpen;
  }
  Opened<OutputFile> output = m_files.CreateOutput(m_path);
  if (!output.file)
  {
    reason = output.error;
    return ResultCode::CannotOpen;
  }
  m_output = std::move(output.file);
  return ResultCode::Done;
}

bool Destination::Commit()
{
  if (!m_output)
    return false;
  return std::exchange(m_output, nullptr)->Commit();
}

}  // namespace vavizi
