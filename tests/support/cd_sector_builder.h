// Whole CD sectors with their sync, header, subheader, EDC and ECC in place, for the tests of the
// sector checks: Mode 1, Mode 2 Form 1 and Form 2 (with or without an EDC), 2352 bytes each; a
// 2336-byte sector is one of them without its first 16 bytes.
#pragma once

#include "support/image_builder.h"

#include <cstdint>

namespace vavizi::testing
{

enum class SectorKind
{
  Mode1,
  Form1,
  Form2,
  Form2WithoutEdc,
};

// Sector `number` of the disc, its user data a pattern seeded by `seed`.
[[nodiscard]] Bytes MakeCdSector(SectorKind kind, std::int64_t number, std::uint8_t seed);

// Sector `number` of the disc holding `data` (2048 bytes for Mode 1 and Form 1, 2324 for Form 2).
[[nodiscard]] Bytes MakeCdSector(SectorKind kind, std::int64_t number, const Bytes& data);

// Every 2048-byte block of `iso` in a sector of `kind` (Mode 1 or Form 1), numbered from 0.
[[nodiscard]] Bytes MakeRawImage(const Bytes& iso, SectorKind kind);

}  // namespace vavizi::testing
