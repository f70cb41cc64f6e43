// The two layers of ECC of a CD sector (ECMA-130, Annex A): Reed-Solomon product code over GF(2^8)
// with the field polynomial x^8 + x^4 + x^3 + x^2 + 1. The ECC block (bytes 12 to 2351 of a raw
// sector) is 26 rows of 43 16-bit words, each byte of a word in a code of its own:
//   P: each of the 86 byte columns of rows 0 to 23 (header to zero fill) gets two parity bytes,
//      rows 24 and 25: an RS(26,24) code.
//   Q: each of the 26 diagonals (row (d + k) mod 26 at column k, for k = 0 to 42) of rows 0 to 25
//      gets two parity words after the matrix: an RS(45,43) code.
// A code word v of length n satisfies sum(v[i]) = 0 and sum(alpha^(n-1-i) v[i]) = 0.
#pragma once

#include "core/cd_sector_format.h"

#include <array>
#include <cstdint>
#include <span>

namespace vavizi::cd
{

using EccBlock = std::span<const std::uint8_t, ECC_BLOCK_SIZE>;

// The P parity (172 bytes, as stored at sector bytes 2076 to 2247) of an ECC block.
[[nodiscard]] std::array<std::uint8_t, ECC_P_SIZE> EccP(EccBlock block);

// The Q parity (104 bytes, as stored at sector bytes 2248 to 2351) of an ECC block whose P parity
// is in place.
[[nodiscard]] std::array<std::uint8_t, ECC_Q_SIZE> EccQ(EccBlock block);

}  // namespace vavizi::cd
