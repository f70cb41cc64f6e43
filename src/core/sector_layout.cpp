// Recognition of a source's sector layout and the scan of its system area.
#include "core/sector_layout.h"

#include <algorithm>
#include <string_view>

namespace vavizi
{

namespace
{

// Compared byte by byte with the sector, with no terminator.
constexpr std::string_view VOLUME_IDENTIFIER = "CD001";
// Both positions count from the start of the layout's user data.
constexpr std::size_t IDENTIFIER_POSITION = 1;          // in the volume descriptor
constexpr std::size_t VOLUME_SPACE_SIZE_POSITION = 80;  // both-endian: little-endian first

// A failed seek is reported as a failed read of zero bytes, so callers handle both alike.
IoResult ReadAt(File& source, std::int64_t offset, std::span<std::uint8_t> buffer)
{
  if (!source.Seek(offset))
    return {0, true};
  return source.Read(buffer);
}

}  // namespace

bool HasVolumeIdentifier(const SectorLayout& layout, std::span<const std::uint8_t> sector_read)
{
  const std::size_t at = layout.user_data_offset + IDENTIFIER_POSITION;
  // A source ending inside sector 16 gives false instead of a read past the bytes present.
  if (sector_read.size() < at + VOLUME_IDENTIFIER.size())
    return false;
  const auto identifier = sector_read.subspan(at, VOLUME_IDENTIFIER.size());
  return std::equal(VOLUME_IDENTIFIER.begin(), VOLUME_IDENTIFIER.end(), identifier.begin());
}

LayoutProbe ProbeSectorLayout(File& source, std::span<std::uint8_t> buffer)
{
  LayoutProbe probe;
  // Layouts 3 and 4 share one probe read; 4 is tested last so that it wins when both match.
  std::uint32_t sector_read_size = 0;
  std::size_t count = 0;
  const SectorLayout* found = nullptr;
  // Sector 16 is read once per sector size, at 16 × size, e.g. 37632 for 2352 bytes. A match ends
  // the search only when the size changes, so layout 4 can still replace a layout 3 match.
  for (const SectorLayout& layout : SECTOR_LAYOUTS)
  {
    if (layout.sector_size != sector_read_size)
    {
      if (found)
        break;
      sector_read_size = layout.sector_size;
      const IoResult read = ReadAt(source, std::int64_t{SYSTEM_AREA_SECTORS} * layout.sector_size,
                                   buffer.first(layout.sector_size));
      // A read failure ends all probing, even when a later layout might have matched.
      if (read.failed)
      {
        probe.code = ResultCode::ReadError;
        return probe;
      }
      // The count may be short; HasVolumeIdentifier checks the bounds.
      count = read.count;
    }
    if (HasVolumeIdentifier(layout, buffer.first(count)))
      found = &layout;
  }
  if (!found)
  {
    probe.code = ResultCode::NotExpectedKind;
    return probe;
  }
  probe.layout = *found;
  // The loop stops before any further read, so the buffer still holds the matching sector.
  probe.sector_read = count;
  return probe;
}

std::int64_t ImageSize(const SectorLayout& layout, std::int64_t length)
{
  if (layout.sector_size == DATA_SECTOR_SIZE)
    return length;
  // A partial last sector is dropped: 20 sectors of 2352 bytes plus 100 bytes give 20 × 2048 =
  // 40960.
  return length / layout.sector_size * DATA_SECTOR_SIZE;
}

std::optional<std::uint32_t> VolumeSectors(const SectorLayout& layout,
                                           std::span<const std::uint8_t> sector_read)
{
  const std::size_t at = layout.user_data_offset + VOLUME_SPACE_SIZE_POSITION;
  // All four bytes of the little-endian half of the field must have been read.
  if (sector_read.size() < at + 4)
    return std::nullopt;
  return static_cast<std::uint32_t>(sector_read[at]) |
         static_cast<std::uint32_t>(sector_read[at + 1]) << 8 |
         static_cast<std::uint32_t>(sector_read[at + 2]) << 16 |
         static_cast<std::uint32_t>(sector_read[at + 3]) << 24;
}

std::optional<std::uint32_t> SubmodeOffset(const SectorLayout& layout)
{
  // The subheader comes right before the user data: file number, channel, submode, coding.
  if (layout.user_data_offset != 8 && layout.user_data_offset != 24)
    return std::nullopt;
  // The submode is the third subheader byte: 2 in a 2336-byte sector, 18 in a raw Mode 2 sector.
  return layout.user_data_offset - 8 + 2;
}

bool UserDataHasData(const SectorLayout& layout, std::span<const std::uint8_t> sector)
{
  // The sector must hold user_data_offset plus 2048 bytes.
  const auto user_data = sector.subspan(layout.user_data_offset, DATA_SECTOR_SIZE);
  return std::any_of(user_data.begin(), user_data.end(), [](std::uint8_t b) { return b != 0; });
}

SystemAreaScan ScanSystemArea(File& source, const SectorLayout& layout,
                              std::span<std::uint8_t> buffer)
{
  SystemAreaScan scan;
  // Probing left the position at sector 16 or beyond, so the scan starts again from the source's
  // start.
  if (!source.Seek(0))
  {
    scan.code = ResultCode::ReadError;
    return scan;
  }
  const auto sector = buffer.first(layout.sector_size);
  for (int i = 0; i < SYSTEM_AREA_SECTORS; ++i)
  {
    const IoResult read = source.Read(sector);
    if (read.failed)
    {
      scan.code = ResultCode::ReadError;
      return scan;
    }
    // The probe of sector 16 has matched, so sectors 0 to 15 are all there.
    if (read.count < sector.size())
      break;
    // The first non-zero user-data byte settles the answer, so the rest of the sectors are not
    // read.
    if (UserDataHasData(layout, sector))
    {
      scan.has_data = true;
      break;
    }
  }
  return scan;
}

}  // namespace vavizi
