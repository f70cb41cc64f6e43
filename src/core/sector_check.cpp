// The per-sector checks. An XA sector is judged from its subheader on, so that a 2352-byte Mode 2
// sector and a 2336-byte one share every rule: `xa` below starts at the subheader, and its offsets
// are the raw sector's less MODE2_SECTOR_START.
#include "core/sector_check.h"

#include "core/cd_sector_format.h"
#include "core/ecc.h"
#include "core/edc.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace vavizi::cd
{
namespace
{

constexpr std::size_t XA_START = MODE2_SECTOR_START;

// Reads four bytes little-endian: bytes 01 02 03 04 give 0x04030201.
std::uint32_t StoredEdc(std::span<const std::uint8_t> bytes, std::size_t offset)
{
  return static_cast<std::uint32_t>(bytes[offset]) |
         static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// Packs a value of 0 to 99 as two BCD digits, e.g. 59 gives 0x59; callers keep minutes below 100,
// and seconds and frames stay below their divisors.
std::uint8_t Bcd(std::int64_t value)
{
  return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10));
}

struct Msf
{
  std::int64_t minutes;
  std::int64_t seconds;
  std::int64_t frames;
};

// Splits the frame count, counted from the disc's start, into whole minutes, seconds within the
// minute and frames within the second.
Msf ToMsf(std::int64_t number)
{
  const std::int64_t frames = number + LEAD_IN_FRAMES;
  return {frames / (FRAMES_PER_SECOND * SECONDS_PER_MINUTE),
          frames / FRAMES_PER_SECOND % SECONDS_PER_MINUTE, frames % FRAMES_PER_SECOND};
}

// ECC P and Q of an ECC block against the parity it holds.
CheckSet CheckEcc(EccBlock block)
{
  // P and Q are compared separately, so a sector may fail one, both or neither.
  CheckSet failed = 0;
  const auto p = EccP(block);
  if (!std::equal(p.begin(), p.end(), block.begin() + (ECC_P_OFFSET - ECC_BLOCK_OFFSET)))
    failed |= Bit(Check::EccP);
  const auto q = EccQ(block);
  if (!std::equal(q.begin(), q.end(), block.begin() + (ECC_Q_OFFSET - ECC_BLOCK_OFFSET)))
    failed |= Bit(Check::EccQ);
  return failed;
}

bool IsForm2(std::span<const std::uint8_t> xa)
{
  return (xa[SUBMODE_OFFSET - XA_START] & SUBMODE_FORM2) != 0;
}

// Computes the EDC over the bytes from the subheader up to the EDC field, whose offset depends on
// the Form.
bool XaEdcHolds(std::span<const std::uint8_t> xa)
{
  if (IsForm2(xa))
  {
    // A stored Form 2 EDC of zero means the sector carries none and is accepted.
    const std::uint32_t stored = StoredEdc(xa, FORM2_EDC_OFFSET - XA_START);
    return stored == 0 || Edc(xa.first(FORM2_EDC_OFFSET - XA_START)) == stored;
  }
  return Edc(xa.first(FORM1_EDC_OFFSET - XA_START)) == StoredEdc(xa, FORM1_EDC_OFFSET - XA_START);
}

// Subheader, EDC and (Form 1) ECC of an XA sector from its subheader on.
CheckSet CheckXa(std::span<const std::uint8_t> xa)
{
  CheckSet failed = 0;
  // The subheader is stored twice in a row; the two copies must match byte for byte.
  if (!std::equal(xa.begin(), xa.begin() + SUBHEADER_COPY_SIZE, xa.begin() + SUBHEADER_COPY_SIZE))
    failed |= Bit(Check::Subheader);
  if (!XaEdcHolds(xa))
    failed |= Bit(Check::Edc);
  // Form 2 carries no ECC, so only the subheader and EDC apply.
  if (IsForm2(xa))
    return failed;
  // Form 1's ECC is computed with the header taken as zero.
  std::array<std::uint8_t, ECC_BLOCK_SIZE> block{};
  // The block starts zeroed, so its first HEADER_SIZE bytes stay zero and the subheader and data
  // fill the rest.
  std::copy(xa.begin(), xa.end(), block.begin() + HEADER_SIZE);
  return failed | CheckEcc(block);
}

}  // namespace

// Every check adds its own bit; a bad sync or address does not stop the later checks.
CheckSet CheckRawSector(std::span<const std::uint8_t> sector, std::int64_t number)
{
  CheckSet failed = 0;
  if (!std::equal(SYNC_PATTERN.begin(), SYNC_PATTERN.end(), sector.begin()))
    failed |= Bit(Check::Sync);
  const Msf msf = ToMsf(number);
  // The header holds only two BCD digits of minutes, so minutes past 99 wrap around.
  if (sector[HEADER_OFFSET] != Bcd(msf.minutes % 100) ||
      sector[HEADER_OFFSET + 1] != Bcd(msf.seconds) || sector[HEADER_OFFSET + 2] != Bcd(msf.frames))
    failed |= Bit(Check::Address);

  const std::uint8_t mode = sector[MODE_OFFSET];
  // A Mode 2 sector is judged from its subheader on, by the same rules as a 2336-byte sector.
  if (mode == MODE_2)
    return failed | CheckXa(sector.subspan(XA_START, MODE2_SECTOR_SIZE));
  // Any other mode byte is reported as Mode alone, since its layout has no EDC or ECC to test.
  if (mode != MODE_1)
    return failed | Bit(Check::Mode);

  // The Mode 1 EDC covers everything before its field, sync and header included.
  if (Edc(sector.first(MODE1_EDC_OFFSET)) != StoredEdc(sector, MODE1_EDC_OFFSET))
    failed |= Bit(Check::Edc);
  const auto fill = sector.subspan(ZERO_FILL_OFFSET, ZERO_FILL_SIZE);
  if (std::any_of(fill.begin(), fill.end(), [](std::uint8_t byte) { return byte != 0; }))
    failed |= Bit(Check::ZeroFill);
  // The ECC block starts at the header, so the address bytes are protected too.
  return failed | CheckEcc(EccBlock(sector.subspan(ECC_BLOCK_OFFSET, ECC_BLOCK_SIZE)));
}

CheckSet CheckMode2Sector(std::span<const std::uint8_t> sector)
{
  // Only the first MODE2_SECTOR_SIZE bytes are judged; a longer span is cut.
  return CheckXa(sector.first(MODE2_SECTOR_SIZE));
}

bool EdcHolds(std::span<const std::uint8_t> sector)
{
  // The size alone marks a 2336-byte sector; any other size is read as 2352 bytes by its mode
  // byte.
  if (sector.size() == MODE2_SECTOR_SIZE)
    return XaEdcHolds(sector);
  const std::uint8_t mode = sector[MODE_OFFSET];
  if (mode == MODE_2)
    return XaEdcHolds(sector.subspan(XA_START, MODE2_SECTOR_SIZE));
  // A mode other than 1 or 2 has no EDC and fails.
  return mode == MODE_1 &&
         Edc(sector.first(MODE1_EDC_OFFSET)) == StoredEdc(sector, MODE1_EDC_OFFSET);
}

std::string_view CheckName(Check check)
{
  // Indexed by the Check value, so the names must stay in enum order.
  constexpr std::array<std::string_view, CHECK_COUNT> NAMES = {
      "sync", "address", "mode", "subheader", "edc", "zero-fill", "ecc-p", "ecc-q"};
  return NAMES[static_cast<std::size_t>(check)];
}

std::vector<std::string_view> CheckNames(CheckSet checks)
{
  std::vector<std::string_view> names;
  // Bits are walked from low to high, so a set of 0x41 gives "sync" then "ecc-p".
  for (int index = 0; index < CHECK_COUNT; ++index)
  {
    const auto check = static_cast<Check>(index);
    if ((checks & Bit(check)) != 0)
      names.push_back(CheckName(check));
  }
  return names;
}

std::string MsfText(std::int64_t number)
{
  const Msf msf = ToMsf(number);
  std::array<char, 64> text{};
  // Fields widen past two digits when needed, e.g. minute 100 prints "100"; the 64-byte buffer
  // holds any such text.
  std::snprintf(text.data(), text.size(), "%02lld:%02lld:%02lld",
                static_cast<long long>(msf.minutes), static_cast<long long>(msf.seconds),
                static_cast<long long>(msf.frames));
  return text.data();
}

}  // namespace vavizi::cd
