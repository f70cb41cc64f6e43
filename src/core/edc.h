// The EDC of a CD sector: a 32-bit CRC with the polynomial
// (x^16 + x^15 + x^2 + 1)(x^16 + x^2 + x + 1), bits taken least significant first, starting from
// zero and stored without a final inversion (ECMA-130, 14.3). Computed eight bytes a step from
// tables made at compile time.
#pragma once

#include <cstdint>
#include <span>

namespace vavizi::cd
{

// The EDC of `bytes`.
[[nodiscard]] std::uint32_t Edc(std::span<const std::uint8_t> bytes);

}  // namespace vavizi::cd
