// The checks a CD sector carries in itself: sync pattern, address, mode, the CD-ROM XA subheader's
// two copies, EDC, the zero fill of Mode 1, ECC P and ECC Q (byte ranges in cd_sector_format.h).
// A 2352-byte sector is judged by its own mode byte; a 2336-byte sector has no sync or header and
// is judged as Mode 2. Sectors of 2048 bytes carry no check at all.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vavizi::cd
{

enum class Check : std::uint8_t
{
  Sync,
  Address,
  Mode,
  Subheader,
  Edc,
  ZeroFill,
  EccP,
  EccQ,
};
inline constexpr int CHECK_COUNT = 8;

// A set of checks, one bit each (bit n for Check n); 0 is a sound sector.
using CheckSet = std::uint8_t;

[[nodiscard]] constexpr CheckSet Bit(Check check)
{
  return static_cast<CheckSet>(1U << static_cast<unsigned>(check));
}

// The checks the 2352-byte `sector`, numbered `number` from the start of the disc, fails.
[[nodiscard]] CheckSet CheckRawSector(std::span<const std::uint8_t> sector, std::int64_t number);

// The checks the 2336-byte `sector` fails.
[[nodiscard]] CheckSet CheckMode2Sector(std::span<const std::uint8_t> sector);

// True when a sector of 2352 or 2336 bytes holds its EDC (a Form 2 sector without one does): the
// one check cheap enough to make while converting.
[[nodiscard]] bool EdcHolds(std::span<const std::uint8_t> sector);

// "sync", "address", "mode", "subheader", "edc", "zero-fill", "ecc-p", "ecc-q".
[[nodiscard]] std::string_view CheckName(Check check);
// The names of the checks in `checks`, in the order above.
[[nodiscard]] std::vector<std::string_view> CheckNames(CheckSet checks);

// The address of sector `number` as "mm:ss:ff" (150 frames after the disc's start).
[[nodiscard]] std::string MsfText(std::int64_t number);

}  // namespace vavizi::cd
