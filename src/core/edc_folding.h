// The EDC by carry-less multiplication, for processors that have it: the bytes are folded 64 at a
// time into 16 bytes congruent to them modulo the EDC's polynomial, whose EDC is then the EDC of
// the whole. The processor's own file is chosen by CMake (edc_folding_x86.cpp on x86-64, where the
// instruction is asked of the processor at run time; edc_folding_none.cpp elsewhere).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vavizi::cd
{

// The EDC of `bytes` by folding; empty when the processor cannot (the tables serve then).
[[nodiscard]] std::optional<std::uint32_t> EdcByFolding(std::span<const std::uint8_t> bytes);

// The table-driven EDC of `bytes` continued from `crc` (edc.cpp), which folding ends with.
[[nodiscard]] std::uint32_t EdcContinued(std::uint32_t crc, std::span<const std::uint8_t> bytes);

}  // namespace vavizi::cd
