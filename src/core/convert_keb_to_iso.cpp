// KEB image to ISO image: 16 zero sectors for the system area when the header asks for them, then
// every stored 2048-byte block.
#include "core/conversion.h"
#include "core/free_space.h"
#include "core/keb_reader.h"
#include "core/sector_copy.h"
#include "core/sector_layout.h"

#include <algorithm>

namespace vavizi
{

namespace
{

// The ISO image replaces the 512-byte header by the 32768-byte system area.
constexpr std::int64_t ISO_GROWTH = SYSTEM_AREA_SIZE - static_cast<std::int64_t>(keb::HEADER_SIZE);

// The ISO image as it will be written: the system area if the header restores it, then every
// stored block, a short last one padded to a whole block.
std::int64_t IsoLength(std::int64_t size, const keb::Reading& reading)
{
  const std::int64_t stored = std::max<std::int64_t>(0, size - reading.data_offset);
  const std::int64_t blocks = (stored + DATA_SECTOR_SIZE - 1) / DATA_SECTOR_SIZE;
  return (reading.system_area ? SYSTEM_AREA_SIZE : 0) + blocks * DATA_SECTOR_SIZE;
}

}  // namespace

ResultCode ConvertKebToIso(ConversionContext& context, File& source, Destination& destination)
{
  ProgramState& state = context.state;

  const std::int64_t size = source.Length();
  if (size < 0)
    return ResultCode::ReadError;
  if (size >= MAXIMUM_SOURCE_LENGTH)
    return ResultCode::TooLarge;
  if (!FitsFreeSpace(size + ISO_GROWTH, state.destination_free_space))
    return ResultCode::NoSpace;

  const KebHeaderRead header = ReadKebHeader(source);
  if (const ResultCode verdict = KebImageVerdict(size, header); verdict != ResultCode::Done)
    return verdict;
  // The test above, before any look at the header, is the one a file of any kind gets; now that
  // the header is known, the padded blocks are counted as they will be written.
  if (!FitsFreeSpace(IsoLength(size, header.reading), state.destination_free_space))
    return ResultCode::NoSpace;
  if (const auto expected = keb::ExpectedFileLength(header.Bytes()); expected && *expected > size)
    state.notes.missing_bytes = *expected - size;

  if (state.confirmed == 0 && !context.front.Ask(Question::Start))
    return ResultCode::Aborted;

  if (const ResultCode created = destination.Create(source, state.notes.system_error);
      created != ResultCode::Done)
    return created;
  File& output = destination.Output();

  if (header.reading.system_area)
  {
    const auto zeros = std::span<std::uint8_t>(state.work_buffer).first(DATA_SECTOR_SIZE);
    std::fill(zeros.begin(), zeros.end(), std::uint8_t{0});
    for (int i = 0; i < SYSTEM_AREA_SECTORS; ++i)
    {
      if (!output.WriteAll(zeros))
        return ResultCode::WriteError;
    }
  }

  ProgressState progress = ProgressStart(context, keb::PLAIN_DATA_OFFSET, size);
  // The stored data starts at the offset the header gives, whatever the file position.
  const ResultCode result = CopySectors(context, progress, source, output,
                                        {.source_offset = header.reading.data_offset,
                                         .source_end = size,
                                         .sector_size = DATA_SECTOR_SIZE,
                                         .stored_offset = 0,
                                         .stored_size = DATA_SECTOR_SIZE,
                                         .position = header.reading.data_offset,
                                         .count_form2_at = std::nullopt});
  ProgressEnd(context);
  return result;
}

}  // namespace vavizi
