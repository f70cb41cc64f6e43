// The sector builder.
#include "support/cd_sector_builder.h"

#include "core/cd_sector_format.h"
#include "core/ecc.h"
#include "core/edc.h"

#include <algorithm>
#include <cstring>

namespace vavizi::testing
{
namespace
{

using namespace vavizi::cd;

std::uint8_t Bcd(std::int64_t value)
{
  // Two decimal digits in two nibbles, as 37 gives 0x37; a value of 100 or more no longer fits in
  // the high nibble.
  return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10));
}

void StoreEdc(Bytes& sector, std::size_t at, std::size_t from)
{
  // The EDC covers bytes from `from` up to `at`, and is stored at `at` lowest byte first.
  const std::uint32_t edc = Edc(std::span<const std::uint8_t>(sector).subspan(from, at - from));
  for (std::size_t i = 0; i < EDC_SIZE; ++i)
    sector[at + i] = static_cast<std::uint8_t>(edc >> (8 * i));
}

void StoreEcc(Bytes& sector, bool zero_header)
{
  // Works on a copy from the ECC block's start to the sector's end, so zeroing the header here
  // leaves the sector's address in place.
  Bytes block(sector.begin() + ECC_BLOCK_OFFSET, sector.end());
  // Form 1 sectors take their parity over a zeroed header.
  if (zero_header)
    std::fill_n(block.begin(), HEADER_SIZE, std::uint8_t{0});
  const EccBlock view(block.data(), ECC_BLOCK_SIZE);
  const auto p = EccP(view);
  std::copy(p.begin(), p.end(), sector.begin() + ECC_P_OFFSET);
  // Q parity covers the P bytes, so P goes into the copy before Q is computed.
  std::copy(p.begin(), p.end(), block.begin() + (ECC_P_OFFSET - ECC_BLOCK_OFFSET));
  const auto q = EccQ(EccBlock(block.data(), ECC_BLOCK_SIZE));
  std::copy(q.begin(), q.end(), sector.begin() + ECC_Q_OFFSET);
}

}  // namespace

Bytes MakeCdSector(SectorKind kind, std::int64_t number, std::uint8_t seed)
{
  const bool form2 = kind == SectorKind::Form2 || kind == SectorKind::Form2WithoutEdc;
  // Form 2 kinds carry FORM2_DATA_SIZE bytes of user data; the others carry DATA_SECTOR_SIZE.
  return MakeCdSector(kind, number, Pattern(form2 ? FORM2_DATA_SIZE : DATA_SECTOR_SIZE, seed));
}

Bytes MakeRawImage(const Bytes& iso, SectorKind kind)
{
  Bytes image;
  // A trailing partial block is dropped: 5000 bytes give two sectors.
  for (std::size_t at = 0; at + DATA_SECTOR_SIZE <= iso.size(); at += DATA_SECTOR_SIZE)
  {
    const Bytes block(iso.begin() + static_cast<std::ptrdiff_t>(at),
                      iso.begin() + static_cast<std::ptrdiff_t>(at + DATA_SECTOR_SIZE));
    const Bytes sector =
        MakeCdSector(kind, static_cast<std::int64_t>(at / DATA_SECTOR_SIZE), block);
    image.insert(image.end(), sector.begin(), sector.end());
  }
  return image;
}

Bytes MakeCdSector(SectorKind kind, std::int64_t number, const Bytes& data)
{
  Bytes sector(RAW_SECTOR_SIZE, 0);
  std::copy(SYNC_PATTERN.begin(), SYNC_PATTERN.end(), sector.begin());
  // The header holds the address counted from the lead-in as minutes, seconds and frames, each in
  // BCD.
  const std::int64_t frames = number + LEAD_IN_FRAMES;
  sector[HEADER_OFFSET] = Bcd(frames / (FRAMES_PER_SECOND * SECONDS_PER_MINUTE));
  sector[HEADER_OFFSET + 1] = Bcd(frames / FRAMES_PER_SECOND % SECONDS_PER_MINUTE);
  sector[HEADER_OFFSET + 2] = Bcd(frames % FRAMES_PER_SECOND);
  if (kind == SectorKind::Mode1)
  {
    sector[MODE_OFFSET] = MODE_1;
    std::copy(data.begin(), data.end(), sector.begin() + MODE1_DATA_OFFSET);
    // The Mode 1 EDC runs from byte 0 over the sync, header and data, and is stored before the
    // ECC, which covers it.
    StoreEdc(sector, MODE1_EDC_OFFSET, 0);
    StoreEcc(sector, false);
    return sector;
  }
  sector[MODE_OFFSET] = MODE_2;
  // Form2WithoutEdc gets the Form 2 subheader like Form2.
  const bool form2 = kind != SectorKind::Form1;
  const std::uint8_t subheader[SUBHEADER_COPY_SIZE] = {
      1, 0, static_cast<std::uint8_t>(form2 ? 0x64 : 0x08),
      form2 ? std::uint8_t{0x0F} : std::uint8_t{0}};
  // The subheader is written twice, the second copy right after the first.
  std::copy(subheader, subheader + SUBHEADER_COPY_SIZE, sector.begin() + SUBHEADER_OFFSET);
  std::copy(subheader, subheader + SUBHEADER_COPY_SIZE,
            sector.begin() + SUBHEADER_OFFSET + SUBHEADER_COPY_SIZE);
  std::copy(data.begin(), data.end(), sector.begin() + FORM1_DATA_OFFSET);
  // Form2WithoutEdc skips this, so its EDC bytes stay zero.
  if (kind == SectorKind::Form2)
    StoreEdc(sector, FORM2_EDC_OFFSET, SUBHEADER_OFFSET);
  if (kind == SectorKind::Form1)
  {
    // The Form 1 EDC starts at the subheader and must be in place before the ECC is computed over
    // it.
    StoreEdc(sector, FORM1_EDC_OFFSET, SUBHEADER_OFFSET);
    StoreEcc(sector, true);
  }
  return sector;
}

}  // namespace vavizi::testing
