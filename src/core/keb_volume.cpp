// The volume a KEB image holds.
#include "core/keb_volume.h"

#include "core/keb_format.h"

#include <algorithm>

namespace vavizi
{

// Reads only the first stored sector, which stands for disc sector 16, and reports its volume;
// each failure leaves the figures worked out so far and sets code to ReadError.
KebVolume SurveyKebVolume(File& file, std::int64_t length, const KebHeaderRead& header,
                          std::span<std::uint8_t> buffer)
{
  KebVolume volume;
  const std::span<const std::uint8_t> bytes = header.Bytes();
  // The kind byte is taken from the bytes as read, not from `header.reading`; an empty read counts
  // as plain.
  volume.raw = !bytes.empty() && bytes[keb::KIND_OFFSET] == keb::KIND_RAW;
  volume.data_offset = volume.raw ? keb::DataOffset(bytes) : keb::PLAIN_DATA_OFFSET;
  volume.unit_size = volume.raw ? RAW_SECTOR_SIZE : DATA_SECTOR_SIZE;
  // Raw images are written from CD-ROM XA sources; a raw Mode 1 sector is told by its "CD001".
  const SectorLayout& xa = SECTOR_LAYOUTS[3];
  const SectorLayout& mode1 = SECTOR_LAYOUTS[2];
  volume.user_data_offset = volume.raw ? xa.user_data_offset : 0;
  // A file shorter than its data offset stores nothing, not a negative count. For example, a plain
  // file of 6756 bytes gives 6244 stored bytes: 3 whole 2048-byte sectors and 100 tail bytes.
  const std::int64_t stored = std::max<std::int64_t>(length - volume.data_offset, 0);
  volume.stored_sectors = stored / volume.unit_size;
  volume.tail_bytes = stored % volume.unit_size;
  // With no whole sector stored, nothing is read: code stays Done and has_identifier stays false.
  if (volume.stored_sectors == 0)
    return volume;

  const auto sector = buffer.first(volume.unit_size);
  if (!file.Seek(volume.data_offset))
  {
    volume.code = ResultCode::ReadError;
    return volume;
  }
  if (!file.ReadAll(sector))
  {
    volume.code = ResultCode::ReadError;
    return volume;
  }
  // A raw image tries the XA layout first and falls back to Mode 1 only when XA finds no "CD001"
  // and Mode 1 does; a plain image always uses the first layout.
  SectorLayout layout = volume.raw ? xa : SECTOR_LAYOUTS[0];
  if (volume.raw && !HasVolumeIdentifier(xa, sector) && HasVolumeIdentifier(mode1, sector))
    layout = mode1;
  volume.user_data_offset = layout.user_data_offset;
  volume.has_identifier = HasVolumeIdentifier(layout, sector);
  if (volume.has_identifier)
    volume.volume_sectors = VolumeSectors(layout, sector);
  return volume;
}

}  // namespace vavizi
