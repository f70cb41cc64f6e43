// CD image to KEB image: recognise the layout, check the room, ask the questions and for the
// description, write the header (and the raw extension block), then copy from sector 16 on.
#include "core/conversion.h"
#include "core/cp932.h"
#include "core/edc_watch.h"
#include "core/free_space.h"
#include "core/keb_format.h"
#include "core/sector_copy.h"
#include "core/sector_layout.h"

namespace vavizi
{

namespace
{

// A plain image is the source without its system area, plus the header.
constexpr std::int64_t KEB_SHRINK = SYSTEM_AREA_SIZE - static_cast<std::int64_t>(keb::HEADER_SIZE);

// A raw image: the header and raw extension block, then every whole sector from sector 16 on.
std::int64_t RawImageLength(std::int64_t whole_sectors)
{
  // Sectors 0 to 15 are left out of the count, so an image of 20 whole sectors stores 4 raw
  // sectors after the header and raw extension block.
  return keb::RAW_DATA_OFFSET + (whole_sectors - SYSTEM_AREA_SECTORS) * RAW_SECTOR_SIZE;
}

}  // namespace

// Nothing is created until every check and question has passed, so each early return leaves the
// destination's name as it was.
ResultCode ConvertImageToKeb(ConversionContext& context, File& source, Destination& destination)
{
  ProgramState& state = context.state;
  ConversionFront& front = context.front;

  // A negative length is the file's read failure. The kind test comes before the size limit.
  const std::int64_t length = source.Length();
  if (length < 0)
    return ResultCode::ReadError;
  if (length < MINIMUM_IMAGE_LENGTH)
    return ResultCode::NotExpectedKind;
  if (length >= MAXIMUM_SOURCE_LENGTH)
    return ResultCode::TooLarge;

  // The bar is reset once the source is known to be convertible.
  front.ShowPercent(0, PercentText(0));

  // The probe fills state.probe_buffer. VolumeSectors reads the first sector_read bytes of it
  // before ScanSystemArea is handed the same buffer.
  const LayoutProbe probe = ProbeSectorLayout(source, state.probe_buffer);
  if (probe.code != ResultCode::Done)
    return probe.code;
  const SectorLayout& layout = probe.layout;
  state.notes.layout = layout.number;
  const std::int64_t image_size = ImageSize(layout, length);
  // A partial trailing sector is dropped here and is never copied.
  const std::int64_t whole_sectors = length / layout.sector_size;
  const auto volume = VolumeSectors(
      layout, std::span<const std::uint8_t>(state.probe_buffer).first(probe.sector_read));
  // Recorded only when the volume size was found and the file runs past it.
  if (volume && whole_sectors > *volume)
    state.notes.sectors_past_volume = whole_sectors - *volume;

  // A raw image is larger still; it is measured again once the user has chosen it.
  if (!FitsFreeSpace(image_size - KEB_SHRINK, state.destination_free_space))
    return ResultCode::NoSpace;

  const SystemAreaScan scan = ScanSystemArea(source, layout, state.probe_buffer);
  if (scan.code != ResultCode::Done)
    return scan.code;

  // The raw question is asked only for layout 4; the && skips it for every other layout.
  const bool raw = layout.number == 4 && front.Ask(Question::RawSectors);
  if (raw && !FitsFreeSpace(RawImageLength(whole_sectors), state.destination_free_space))
    return ResultCode::NoSpace;
  if (scan.has_data && !front.Ask(Question::SystemArea))
    return ResultCode::Aborted;
  const std::optional<std::string> description = front.AskDescription();
  if (!description)
    return ResultCode::Aborted;

  if (const ResultCode created = destination.Create(source, state.notes.system_error);
      created != ResultCode::Done)
    return created;
  File& output = destination.Output();

  const std::string description_cp932 = context.cp932.FromUtf8(*description);
  // The description is cut to the field's byte limit without splitting a double-byte character.
  const auto header = keb::BuildHeader(raw ? keb::Form::Raw : keb::Form::Plain,
                                       static_cast<std::uint32_t>(image_size),
                                       CutCp932(description_cp932, keb::DESCRIPTION_MAX_BYTES));
  if (!output.WriteAll(header))
    return ResultCode::WriteError;
  // The raw block follows the header and gets the image's size in 2048-byte sectors.
  if (raw && !output.WriteAll(
                 keb::BuildRawBlock(static_cast<std::uint32_t>(image_size / DATA_SECTOR_SIZE))))
    return ResultCode::WriteError;

  // Progress counts from the end of the system area, the first byte copied.
  ProgressState progress = ProgressStart(context, SYSTEM_AREA_SIZE, image_size);
  // Byte offset of sector 16; with 2352-byte sectors this is 16 × 2352 = 37632.
  const std::int64_t first_sector = std::int64_t{SYSTEM_AREA_SECTORS} * layout.sector_size;
  std::optional<EdcWatch> watch;
  // A 2048-byte layout is copied without an EDC watch.
  if (layout.sector_size != DATA_SECTOR_SIZE)
    watch.emplace(layout.sector_size, SYSTEM_AREA_SECTORS);
  // A plain copy keeps the 2048 user-data bytes of each sector and counts form-2 sectors. A raw
  // copy keeps whole sectors from offset 0.
  const ResultCode result =
      CopySectors(context, progress, source, output,
                  {.source_offset = first_sector,
                   .source_end = whole_sectors * layout.sector_size,
                   .sector_size = layout.sector_size,
                   .stored_offset = raw ? 0 : layout.user_data_offset,
                   .stored_size = raw ? layout.sector_size : DATA_SECTOR_SIZE,
                   .position = SYSTEM_AREA_SIZE,
                   .count_form2_at = raw ? std::nullopt : SubmodeOffset(layout),
                   .watch = watch ? &*watch : nullptr});
  // The EDC counts are noted whatever the copy's result.
  if (watch)
  {
    state.notes.edc_failed_sectors = watch->FailedCount();
    state.notes.first_edc_failures = watch->FirstFailed();
  }
  ProgressEnd(context);
  return result;
}

}  // namespace vavizi
