// The sector copy loop.
#include "core/sector_copy.h"

#include "core/sector_layout.h"

#include <algorithm>

namespace vavizi
{

ResultCode CopySectors(ConversionContext& context, ProgressState& progress, const SectorCopy& copy)
{
  File& source = *context.state.source;
  File& destination = *context.state.destination;
  const auto sector = std::span<std::uint8_t>(context.state.work_buffer).first(copy.sector_size);
  const auto stored =
      std::span<const std::uint8_t>(sector).subspan(copy.stored_offset, copy.stored_size);
  if (!source.Seek(copy.source_offset))
    return ResultCode::ReadError;

  std::int64_t offset = copy.source_offset;
  std::int64_t position = copy.position;
  for (;;)
  {
    if (AbortRequested(context))
      return ResultCode::Aborted;
    ProgressStep(context, progress, position);
    if (offset >= copy.source_end)
      return ResultCode::Done;
    const auto expected = static_cast<std::size_t>(
        std::min<std::int64_t>(copy.source_end - offset, copy.sector_size));
    const IoResult read = source.Read(sector.first(expected));
    if (read.failed || read.count < expected)
      return ResultCode::ReadError;
    // A short last sector still goes out whole; its tail is zeros, not bytes of an earlier one.
    std::fill(sector.begin() + static_cast<std::ptrdiff_t>(read.count), sector.end(),
              std::uint8_t{0});
    if (copy.count_form2_at && (sector[*copy.count_form2_at] & SUBMODE_FORM2) != 0)
      ++context.state.notes.form2_sectors;
    const IoResult written = destination.Write(stored);
    if (written.failed || written.count < stored.size())
      return ResultCode::WriteError;
    offset += copy.sector_size;
    position += DATA_SECTOR_SIZE;
  }
}

}  // namespace vavizi
