// The CD's EDC: by folding where the processor can (edc_folding.h), else eight bytes a step
// ("slicing by eight"): table k holds the CRC of a byte followed by k zero bytes, so eight table
// reads take in eight bytes at once.
#include "core/edc.h"

#include "core/edc_folding.h"

#include <array>
#include <cstring>

namespace vavizi::cd
{
namespace
{

// x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1 with its bits reversed, the form a CRC that takes
// the least significant bit first shifts by.
constexpr std::uint32_t EDC_POLYNOMIAL = 0xD801'8001;

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables MakeTables()
{
  Tables tables{};
  for (std::uint32_t byte = 0; byte < 256; ++byte)
  {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ ((crc & 1U) != 0 ? EDC_POLYNOMIAL : 0U);
    tables[0][byte] = crc;
  }
  for (std::size_t k = 1; k < tables.size(); ++k)
  {
    for (std::size_t byte = 0; byte < 256; ++byte)
      tables[k][byte] = (tables[k - 1][byte] >> 8) ^ tables[0][tables[k - 1][byte] & 0xFFU];
  }
  return tables;
}

constexpr Tables TABLES = MakeTables();

std::uint32_t LoadLittleEndian32(const std::uint8_t* bytes)
{
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::uint32_t Edc(std::span<const std::uint8_t> bytes)
{
  if (const std::optional<std::uint32_t> folded = EdcByFolding(bytes))
    return *folded;
  return EdcContinued(0, bytes);
}

std::uint32_t EdcContinued(std::uint32_t crc, std::span<const std::uint8_t> bytes)
{
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 8; left -= 8, at += 8)
  {
    const std::uint32_t low = LoadLittleEndian32(at) ^ crc;
    const std::uint32_t high = LoadLittleEndian32(at + 4);
    crc = TABLES[7][low & 0xFFU] ^ TABLES[6][(low >> 8) & 0xFFU] ^ TABLES[5][(low >> 16) & 0xFFU] ^
          TABLES[4][low >> 24] ^ TABLES[3][high & 0xFFU] ^ TABLES[2][(high >> 8) & 0xFFU] ^
          TABLES[1][(high >> 16) & 0xFFU] ^ TABLES[0][high >> 24];
  }
  for (; left > 0; --left, ++at)
    crc = (crc >> 8) ^ TABLES[0][(crc ^ *at) & 0xFFU];
  return crc;
}

}  // namespace vavizi::cd
