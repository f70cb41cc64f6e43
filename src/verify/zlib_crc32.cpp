// CRC-32 by zlib, and the hexadecimal form of every digest.
#include "verify/hashes.h"

#include <algorithm>
#include <limits>
#include <zlib.h>

namespace vavizi::verify
{
namespace
{

class Crc32Hasher final : public Hasher
{
public:
  void Update(std::span<const std::uint8_t> bytes) override
  {
    // zlib takes a 32-bit length.
    while (!bytes.empty())
    {
      // Parts of at most the largest uInt, each continuing from the running value in m_crc.
      const std::size_t part =
          std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
      m_crc = crc32(m_crc, bytes.data(), static_cast<uInt>(part));
      bytes = bytes.subspan(part);
    }
  }

  std::vector<std::uint8_t> Finish() override
  {
    const auto crc = static_cast<std::uint32_t>(m_crc);
    // Most significant byte first: a CRC of 0x1A2B3C4D gives the bytes 1a 2b 3c 4d and the text
    // "1a2b3c4d".
    return {static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
            static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
  }

private:
  // crc32 with a null buffer returns the starting value of a CRC-32.
  uLong m_crc = crc32(0L, Z_NULL, 0);
};

}  // namespace

std::unique_ptr<Hasher> MakeCrc32Hasher()
{
  return std::make_unique<Crc32Hasher>();
}

std::string HexText(std::span<const std::uint8_t> digest)
{
  // Two digits per byte, high nibble first: 0xA5 gives "a5"; an empty digest gives an empty
  // string.
  constexpr char DIGITS[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest)
  {
    text += DIGITS[byte >> 4];
    text += DIGITS[byte & 0x0FU];
  }
  return text;
}

}  // namespace vavizi::verify
