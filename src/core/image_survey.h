// What a CD image holds beyond its layout that a conversion to KEB leaves out or carries along:
// data in the system area, Form 2 sectors, sectors past the ISO 9660 volume, a partial last
// sector. vavizi-cli's info reports it before a conversion loses anything.
#pragma once

#include "core/file_system.h"
#include "core/sector_layout.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vavizi
{

struct CdImageSurvey
{
  ResultCode code = ResultCode::Done;  // Done, NotExpectedKind (no layout) or ReadError
  SectorLayout layout{};
  std::int64_t whole_sectors = 0;
  std::int64_t tail_bytes = 0;  // after the last whole sector: never converted
  bool system_area_has_data = false;
  // The volume's size by its primary volume descriptor, in sectors; empty when not read.
  std::optional<std::uint32_t> volume_sectors;
  // Form 2 sectors, for the layouts whose sectors carry a subheader; empty for the others.
  std::optional<std::int64_t> form2_sectors;
};

// Reads the whole image once, through `buffer` (at least a raw sector long).
[[nodiscard]] CdImageSurvey SurveyCdImage(File& file, std::span<std::uint8_t> buffer);

}  // namespace vavizi
