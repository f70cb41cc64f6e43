// Checks the input as a raw sector and as a 2336-byte sector (padded with zeros when short), and
// holds the rules against a second reading of them: the EDC against a CRC computed one bit at a
// time, EdcHolds against the full checks, and a sector whose EDC is written anew passing its EDC.
#include "fuzz_check.h"

#include "core/cd_sector_format.h"
#include "core/edc.h"
#include "core/sector_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

using namespace vavizi;
using namespace vavizi::cd;

namespace
{

std::uint32_t BitwiseEdc(std::span<const std::uint8_t> bytes)
{
  std::uint32_t crc = 0;
  for (const std::uint8_t byte : bytes)
  {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ ((crc & 1U) != 0 ? 0xD801'8001U : 0U);
  }
  return crc;
}

void StoreEdc(std::span<std::uint8_t> sector, std::size_t from, std::size_t at)
{
  const std::uint32_t edc = Edc(sector.subspan(from, at - from));
  for (std::size_t i = 0; i < EDC_SIZE; ++i)
    sector[at + i] = static_cast<std::uint8_t>(edc >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::span<const std::uint8_t> input(data, size);
  FUZZ_CHECK(Edc(input) == BitwiseEdc(input));

  std::array<std::uint8_t, RAW_SECTOR_SIZE> sector{};
  std::copy_n(data, std::min(size, sector.size()), sector.begin());
  const std::int64_t number = size > 0 ? data[0] : 0;
  const CheckSet raw = CheckRawSector(sector, number);
  FUZZ_CHECK(EdcHolds(sector) == ((raw & (Bit(Check::Edc) | Bit(Check::Mode))) == 0));
  const auto mode2 = std::span<const std::uint8_t>(sector).subspan(MODE2_SECTOR_START);
  const CheckSet xa = CheckMode2Sector(mode2);
  FUZZ_CHECK(EdcHolds(mode2) == ((xa & Bit(Check::Edc)) == 0));
  FUZZ_CHECK((xa & (Bit(Check::Sync) | Bit(Check::Address) | Bit(Check::Mode) |
                    Bit(Check::ZeroFill))) == 0);

  // With its EDC written anew, a sector of a known mode passes that check.
  if (sector[MODE_OFFSET] == MODE_1)
    StoreEdc(sector, 0, MODE1_EDC_OFFSET);
  else if (sector[MODE_OFFSET] == MODE_2 && (sector[SUBMODE_OFFSET] & SUBMODE_FORM2) == 0)
    StoreEdc(sector, SUBHEADER_OFFSET, FORM1_EDC_OFFSET);
  else if (sector[MODE_OFFSET] == MODE_2)
    StoreEdc(sector, SUBHEADER_OFFSET, FORM2_EDC_OFFSET);
  else
    return 0;
  FUZZ_CHECK(EdcHolds(sector));
  return 0;
}
