// The CD's ECC by Horner's rule, many code words at once: a row of the P matrix is 86 bytes that
// belong to 86 code words, so multiplying by alpha and adding is done eight bytes at a time in
// 64-bit words. Q's diagonals are gathered a column at a time into the same form, by a table.
//
// For parity bytes p0, p1 after data d[0..n-3]: with s0 = sum(d[i]) and
// s1 = sum(alpha^(n-1-i) d[i]), the two equations give (alpha + 1) p0 = s0 + s1 and p1 = s0 + p0.
#include "core/ecc.h"

#include <cstring>

namespace vavizi::cd
{
namespace
{

constexpr unsigned FIELD_POLYNOMIAL = 0x11D;  // x^8 + x^4 + x^3 + x^2 + 1
constexpr std::size_t ROW_BYTES = 86;         // 43 words
constexpr std::size_t P_ROWS = 24;            // rows of the P code words' data
constexpr std::size_t Q_COLUMNS = 43;         // words of a Q code word's data
constexpr std::size_t Q_WORDS = 26;           // Q code words per byte of a word
constexpr std::size_t MATRIX_ROWS = 26;
constexpr std::size_t LANES = 8;

constexpr std::uint8_t TimesAlpha(std::uint8_t x)
{
  return static_cast<std::uint8_t>((static_cast<unsigned>(x) << 1) ^
                                   ((x & 0x80U) != 0 ? FIELD_POLYNOMIAL & 0xFFU : 0U));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b)
{
  std::uint8_t product = 0;
  for (; b != 0; b = static_cast<std::uint8_t>(b >> 1), a = TimesAlpha(a))
  {
    if ((b & 1U) != 0)
      product ^= a;
  }
  return product;
}

// x / (alpha + 1) for every x.
constexpr std::array<std::uint8_t, 256> MakeDivideByAlphaPlusOne()
{
  std::array<std::uint8_t, 256> table{};
  for (unsigned y = 0; y < 256; ++y)
    table[Multiply(static_cast<std::uint8_t>(y), 3)] = static_cast<std::uint8_t>(y);
  return table;
}

constexpr std::array<std::uint8_t, 256> DIVIDE_BY_ALPHA_PLUS_ONE = MakeDivideByAlphaPlusOne();

// alpha times each of the eight bytes of `x`.
std::uint64_t TimesAlphaEach(std::uint64_t x)
{
  constexpr std::uint64_t LOW_BITS = 0x0101'0101'0101'0101ULL;
  return ((x & (LOW_BITS * 0x7FU)) << 1) ^ (((x >> 7) & LOW_BITS) * (FIELD_POLYNOMIAL & 0xFFU));
}

// Code words side by side, one byte lane each: Horner's sum and the plain sum of their data.
template <std::size_t WORDS>
class Lanes
{
public:
  void Add(const std::uint8_t* bytes)
  {
    for (std::size_t i = 0; i < WORDS; ++i)
    {
      std::uint64_t value;
      std::memcpy(&value, bytes + i * LANES, LANES);
      m_horner[i] = TimesAlphaEach(m_horner[i]) ^ value;
      m_sum[i] ^= value;
    }
  }

  // Parity of the first `count` lanes: p0 into `first`, p1 into `second`.
  void Parity(std::size_t count, std::uint8_t* first, std::uint8_t* second) const
  {
    std::array<std::uint8_t, WORDS * LANES> horner;
    std::array<std::uint8_t, WORDS * LANES> sum;
    std::memcpy(horner.data(), m_horner.data(), horner.size());
    std::memcpy(sum.data(), m_sum.data(), sum.size());
    for (std::size_t lane = 0; lane < count; ++lane)
    {
      // Horner's sum weighs the last data byte alpha^0; the code weighs it alpha^2.
      const auto s1 = TimesAlpha(TimesAlpha(horner[lane]));
      const auto p0 = DIVIDE_BY_ALPHA_PLUS_ONE[static_cast<std::uint8_t>(sum[lane] ^ s1)];
      first[lane] = p0;
      second[lane] = static_cast<std::uint8_t>(sum[lane] ^ p0);
    }
  }

private:
  std::array<std::uint64_t, WORDS> m_horner{};
  std::array<std::uint64_t, WORDS> m_sum{};
};

// Where diagonal d passes column k: row (d + k) mod 26, as a byte offset in the block.
constexpr std::array<std::array<std::uint16_t, Q_WORDS>, Q_COLUMNS> MakeQCrossings()
{
  std::array<std::array<std::uint16_t, Q_WORDS>, Q_COLUMNS> crossings{};
  for (std::size_t k = 0; k < Q_COLUMNS; ++k)
  {
    for (std::size_t d = 0; d < Q_WORDS; ++d)
      crossings[k][d] = static_cast<std::uint16_t>((d + k) % MATRIX_ROWS * ROW_BYTES + 2 * k);
  }
  return crossings;
}

constexpr auto Q_CROSSINGS = MakeQCrossings();

}  // namespace

std::array<std::uint8_t, ECC_P_SIZE> EccP(EccBlock block)
{
  // 86 lanes in 11 words; a row read as 88 bytes takes two of the next row along, in lanes that
  // are never used. The last row read ends well inside the block.
  constexpr std::size_t WORDS = (ROW_BYTES + LANES - 1) / LANES;
  static_assert((P_ROWS - 1) * ROW_BYTES + WORDS * LANES <= ECC_BLOCK_SIZE);
  Lanes<WORDS> lanes;
  for (std::size_t row = 0; row < P_ROWS; ++row)
    lanes.Add(block.data() + row * ROW_BYTES);
  std::array<std::uint8_t, ECC_P_SIZE> parity;
  lanes.Parity(ROW_BYTES, parity.data(), parity.data() + ROW_BYTES);
  return parity;
}

std::array<std::uint8_t, ECC_Q_SIZE> EccQ(EccBlock block)
{
  // 52 lanes (26 diagonals, two bytes each) in 7 words; a column is gathered by a table of where
  // each diagonal crosses it, made at compile time.
  constexpr std::size_t LANE_BYTES = Q_WORDS * 2;
  constexpr std::size_t WORDS = (LANE_BYTES + LANES - 1) / LANES;
  Lanes<WORDS> lanes;
  std::array<std::uint8_t, WORDS * LANES> column{};
  for (std::size_t k = 0; k < Q_COLUMNS; ++k)
  {
    const auto& crossings = Q_CROSSINGS[k];
    for (std::size_t d = 0; d < Q_WORDS; ++d)
      std::memcpy(column.data() + 2 * d, block.data() + crossings[d], 2);
    lanes.Add(column.data());
  }
  std::array<std::uint8_t, ECC_Q_SIZE> parity;
  lanes.Parity(LANE_BYTES, parity.data(), parity.data() + LANE_BYTES);
  return parity;
}

}  // namespace vavizi::cd
