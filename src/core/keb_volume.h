// What a KEB image holds, read as the disc it stands for: the ISO 9660 volume in its first stored
// sector (sector 16), the volume's size against the sectors present, and where the user data sit
// in a raw image's stored sectors. vavizi-cli's info and verify both read a KEB image through here.
#pragma once

#include "core/file_system.h"
#include "core/keb_reader.h"
#include "core/sector_layout.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vavizi
{

struct KebVolume
{
  ResultCode code = ResultCode::Done;  // Done or ReadError
  bool raw = false;                    // whole 2352-byte sectors stored, not 2048-byte blocks
  std::int64_t data_offset = 0;        // file offset of sector 16
  std::uint32_t unit_size = 0;         // bytes stored per sector
  std::uint32_t user_data_offset = 0;  // where the user data begin in a stored sector
  std::int64_t stored_sectors = 0;     // whole sectors stored from sector 16 on
  std::int64_t tail_bytes = 0;         // after the last whole stored sector
  bool has_identifier = false;         // "CD001" in the first stored sector
  // The volume's size in sectors by its primary volume descriptor; empty without "CD001".
  std::optional<std::uint32_t> volume_sectors;

  // The disc's sectors present: the system area, which a KEB image restores, and those stored.
  [[nodiscard]] std::int64_t SectorsPresent() const { return SYSTEM_AREA_SECTORS + stored_sectors; }
};

// Reads the first stored sector of a KEB image of `length` bytes whose header reads as `header`
// (kind 0 or 5), through `buffer` (at least a raw sector long).
[[nodiscard]] KebVolume SurveyKebVolume(File& file, std::int64_t length,
                                        const KebHeaderRead& header,
                                        std::span<std::uint8_t> buffer);

}  // namespace vavizi
