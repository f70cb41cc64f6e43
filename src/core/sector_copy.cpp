// The sector copy loop.
#include "core/sector_copy.h"

#include "core/sector_layout.h"

#include <algorithm>

namespace vavizi
{

namespace
{

// A run whose bytes go out unchanged: whole sectors by the file system's copy, then a short last
// sector padded with zeros (never bytes of an earlier one).
ResultCode CopyStraight(File& source, File& destination, std::span<std::uint8_t> scratch,
                        std::int64_t bytes, std::uint32_t sector_size)
{
  const auto whole = static_cast<std::size_t>(bytes / sector_size * sector_size);
  const CopyResult copied = destination.CopyFrom(source, whole, scratch);
  if (copied.write_failed)
    return ResultCode::WriteError;
  if (copied.read_failed || copied.count < whole)
    return ResultCode::ReadError;
  const auto tail = static_cast<std::size_t>(bytes) - whole;
  if (tail == 0)
    return ResultCode::Done;
  const auto sector = scratch.first(sector_size);
  if (!source.ReadAll(sector.first(tail)))
    return ResultCode::ReadError;
  std::fill(sector.begin() + static_cast<std::ptrdiff_t>(tail), sector.end(), std::uint8_t{0});
  return destination.WriteAll(sector) ? ResultCode::Done : ResultCode::WriteError;
}

// Form 2 sectors among the whole sectors of `run`, by the submode byte at `submode_at` of each.
std::int64_t CountForm2(std::span<const std::uint8_t> run, std::uint32_t sector_size,
                        std::uint32_t submode_at)
{
  std::int64_t count = 0;
  for (std::size_t at = submode_at; at < run.size(); at += sector_size)
  {
    if ((run[at] & SUBMODE_FORM2) != 0)
      ++count;
  }
  return count;
}

// A run whose user data sit inside larger sectors: read into the buffer with one call; then each
// sector's stored part written from where it stands.
ResultCode CopyGathered(File& source, File& destination, std::span<std::uint8_t> scratch,
                        std::int64_t sectors, const SectorCopy& copy, ConversionNotes& notes)
{
  const auto run = scratch.first(static_cast<std::size_t>(sectors) * copy.sector_size);
  if (!source.ReadAll(run))
    return ResultCode::ReadError;

  if (copy.watch)
    copy.watch->Look(run);
  if (copy.count_form2_at)
    notes.form2_sectors += CountForm2(run, copy.sector_size, *copy.count_form2_at);

  const auto stored = static_cast<std::size_t>(sectors) * copy.stored_size;
  const IoResult written =
      destination.WriteParts(run, {copy.sector_size, copy.stored_offset, copy.stored_size});
  return !written.failed && written.count == stored ? ResultCode::Done : ResultCode::WriteError;
}

}  // namespace

std::int64_t RunSectors(std::int64_t size)
{
  return std::clamp<std::int64_t>(size / 100 / DATA_SECTOR_SIZE, 1, MAXIMUM_RUN_SECTORS);
}

ResultCode CopySectors(ConversionContext& context, ProgressState& progress, File& source,
                       File& destination, const SectorCopy& copy)
{
  // A watched run must pass through the program to be looked at.
  const bool straight = copy.stored_offset == 0 && copy.stored_size == copy.sector_size &&
                        !copy.count_form2_at && !copy.watch;
  const std::span<std::uint8_t> scratch =
      context.state.run_buffer.Bytes(MAXIMUM_RUN_SECTORS * RAW_SECTOR_SIZE);
  const std::int64_t run_sectors = RunSectors(progress.size);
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
    const std::int64_t bytes =
        std::min(copy.source_end - offset, run_sectors * std::int64_t{copy.sector_size});
    const std::int64_t sectors = (bytes + copy.sector_size - 1) / copy.sector_size;
    const ResultCode result =
        straight ? CopyStraight(source, destination, scratch, bytes, copy.sector_size)
                 : CopyGathered(source, destination, scratch, sectors, copy, context.state.notes);
    if (result != ResultCode::Done)
      return result;
    offset += bytes;
    position += sectors * DATA_SECTOR_SIZE;
  }
}

}  // namespace vavizi
