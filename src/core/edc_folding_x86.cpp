// Folding with PCLMULQDQ. Bytes are read little-endian into 128-bit registers, in which bit i
// stands for x^(127 - i) of a 16-byte block (the EDC takes the least significant bit first). A
// block A followed by n bits is A x^n; its upper half H (the low 64 bits of the register) and
// lower half L are replaced by H (x^(n+64) mod P) + L (x^n mod P), which fit the next block's
// place. A product of two reflected values stands one power lower than the register's reading,
// so the constants are x^(n+32) and x^(n-32) mod P, reflected and shifted by one (see Intel's
// "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ Instruction"). Processors with
// VPCLMULQDQ fold four blocks with one instruction.
#include "core/edc_folding.h"

#include <array>
#include <immintrin.h>

namespace vavizi::cd
{
namespace
{

// x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1, most significant bit first.
constexpr std::uint64_t POLYNOMIAL = 0x1'8001'801BULL;

// x^power mod P, reflected in 32 bits and shifted by one: the form the products need.
constexpr std::uint64_t FoldConstant(int power)
{
  std::uint64_t remainder = 1;
  for (int i = 0; i < power; ++i)
  {
    remainder <<= 1;
    if ((remainder & (1ULL << 32)) != 0)
      remainder ^= POLYNOMIAL;
  }
  std::uint64_t reflected = 0;
  for (int bit = 0; bit < 32; ++bit)
  {
    if ((remainder & (1ULL << bit)) != 0)
      reflected |= 1ULL << (31 - bit);
  }
  return reflected << 1;
}

constexpr std::size_t BLOCK = 16;
constexpr std::size_t LANES = 4;
constexpr std::size_t STEP = BLOCK * LANES;

// The upper and lower halves' constants for a fold over `bits`.
constexpr std::array<std::uint64_t, 2> FOLD_512 = {FoldConstant(512 + 32), FoldConstant(512 - 32)};
constexpr std::array<std::uint64_t, 2> FOLD_128 = {FoldConstant(128 + 32), FoldConstant(128 - 32)};
constexpr std::array<std::uint64_t, 2> FOLD_256 = {FoldConstant(256 + 32), FoldConstant(256 - 32)};
constexpr std::array<std::uint64_t, 2> FOLD_384 = {FoldConstant(384 + 32), FoldConstant(384 - 32)};
constexpr std::array<std::uint64_t, 2> FOLD_2048 = {FoldConstant(2048 + 32),
                                                    FoldConstant(2048 - 32)};

__attribute__((target("pclmul,sse4.1"))) __m128i Constants(const std::array<std::uint64_t, 2>& pair)
{
  return _mm_set_epi64x(static_cast<long long>(pair[1]), static_cast<long long>(pair[0]));
}

__attribute__((target("pclmul,sse4.1"))) __m128i Fold(__m128i value, __m128i constants)
{
  return _mm_xor_si128(_mm_clmulepi64_si128(value, constants, 0x00),
                       _mm_clmulepi64_si128(value, constants, 0x11));
}

__attribute__((target("pclmul,sse4.1"))) __m128i Load(const std::uint8_t* at)
{
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The EDC of `folded` (the blocks before `rest`, folded into one) followed by `rest`: its whole
// blocks folded in too, its last bytes by the table.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t Finished(__m128i folded,
                                                                std::span<const std::uint8_t> rest)
{
  const __m128i by_128 = Constants(FOLD_128);
  for (; rest.size() >= BLOCK; rest = rest.subspan(BLOCK))
    folded = _mm_xor_si128(Fold(folded, by_128), Load(rest.data()));
  alignas(BLOCK) std::array<std::uint8_t, BLOCK> last;
  _mm_store_si128(reinterpret_cast<__m128i*>(last.data()), folded);
  return EdcContinued(EdcContinued(0, last), rest);
}

__attribute__((target("pclmul,sse4.1"))) std::uint32_t Folded(std::span<const std::uint8_t> bytes)
{
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  __m128i lanes[LANES];
  for (std::size_t i = 0; i < LANES; ++i)
    lanes[i] = Load(at + i * BLOCK);
  at += STEP;
  left -= STEP;
  const __m128i by_512 = Constants(FOLD_512);
  for (; left >= STEP; at += STEP, left -= STEP)
  {
    for (std::size_t i = 0; i < LANES; ++i)
      lanes[i] = _mm_xor_si128(Fold(lanes[i], by_512), Load(at + i * BLOCK));
  }
  const __m128i by_128 = Constants(FOLD_128);
  __m128i folded = lanes[0];
  for (std::size_t i = 1; i < LANES; ++i)
    folded = _mm_xor_si128(Fold(folded, by_128), lanes[i]);
  return Finished(folded, bytes.last(left));
}

// Where the processor multiplies four blocks at once (VPCLMULQDQ on 512-bit registers): four
// registers of four blocks each, 256 bytes a step, then the 16 blocks folded into one.
constexpr std::size_t WIDE = 64;
constexpr std::size_t WIDE_STEP = WIDE * LANES;

__attribute__((target("avx512f,vpclmulqdq"))) __m512i FoldWide(__m512i value, __m512i constants)
{
  return _mm512_xor_si512(_mm512_clmulepi64_epi128(value, constants, 0x00),
                          _mm512_clmulepi64_epi128(value, constants, 0x11));
}

__attribute__((target("avx512f,vpclmulqdq"))) __m512i WideConstants(
    const std::array<std::uint64_t, 2>& pair)
{
  const auto low = static_cast<long long>(pair[0]);
  const auto high = static_cast<long long>(pair[1]);
  return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

__attribute__((target("avx512f,vpclmulqdq,pclmul,sse4.1"))) std::uint32_t FoldedWide(
    std::span<const std::uint8_t> bytes)
{
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  __m512i lanes[LANES];
  for (std::size_t i = 0; i < LANES; ++i)
    lanes[i] = _mm512_loadu_si512(at + i * WIDE);
  at += WIDE_STEP;
  left -= WIDE_STEP;
  const __m512i by_2048 = WideConstants(FOLD_2048);
  for (; left >= WIDE_STEP; at += WIDE_STEP, left -= WIDE_STEP)
  {
    for (std::size_t i = 0; i < LANES; ++i)
      lanes[i] = _mm512_xor_si512(FoldWide(lanes[i], by_2048), _mm512_loadu_si512(at + i * WIDE));
  }
  const __m512i by_512 = WideConstants(FOLD_512);
  __m512i wide = lanes[0];
  for (std::size_t i = 1; i < LANES; ++i)
    wide = _mm512_xor_si512(FoldWide(wide, by_512), lanes[i]);
  for (; left >= WIDE; at += WIDE, left -= WIDE)
    wide = _mm512_xor_si512(FoldWide(wide, by_512), _mm512_loadu_si512(at));

  // The register's first block stands 384 bits before its last, the second 256, the third 128.
  // (Through memory: GCC 12 warns falsely inside its own header of the extracting intrinsic.)
  alignas(WIDE) std::array<std::uint8_t, WIDE> blocks;
  _mm512_store_si512(blocks.data(), wide);
  const __m128i folded =
      _mm_xor_si128(_mm_xor_si128(Fold(Load(blocks.data()), Constants(FOLD_384)),
                                  Fold(Load(blocks.data() + BLOCK), Constants(FOLD_256))),
                    _mm_xor_si128(Fold(Load(blocks.data() + 2 * BLOCK), Constants(FOLD_128)),
                                  Load(blocks.data() + 3 * BLOCK)));
  return Finished(folded, bytes.last(left));
}

}  // namespace

std::optional<std::uint32_t> EdcByFolding(std::span<const std::uint8_t> bytes)
{
  static const bool CAN_FOLD = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  static const bool CAN_FOLD_WIDE =
      CAN_FOLD && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
  if (CAN_FOLD_WIDE && bytes.size() >= WIDE_STEP)
    return FoldedWide(bytes);
  if (!CAN_FOLD || bytes.size() < STEP)
    return std::nullopt;
  return Folded(bytes);
}

}  // namespace vavizi::cd
