// The copy loop both conversions run: runs of sectors from a start offset in the source, the abort
// tested and the progress shown before each run, and the stored part of each sector written. Where
// the bytes go unchanged the file system copies a run at once (by its kernel where it can); where
// the user data sit inside larger sectors, a run is read into the buffer with one call, and then
// the stored part of each of its sectors is written from there (File::WriteParts: one gathering
// write on POSIX), so whatever has to look at a run's whole sectors fits between the two.
#pragma once

#include "core/edc_watch.h"
#include "core/progress.h"
#include "core/result_code.h"

#include <cstdint>
#include <optional>

namespace vavizi
{

struct SectorCopy
{
  std::int64_t source_offset = 0;  // where the first sector starts in the source
  // Where the data ends, as the source stood when it was measured: a source that grows meanwhile
  // adds nothing, and one that shrinks is a read error, never a shorter image.
  std::int64_t source_end = 0;
  std::uint32_t sector_size = 0;    // bytes of the source per sector
  std::uint32_t stored_offset = 0;  // where the written part of a sector starts
  std::uint32_t stored_size = 0;    // bytes written per sector; a short last sector is padded
  std::int64_t position = 0;        // progress position of the first sector; 2048 more a sector
  // Where a sector's CD-ROM XA submode byte stands, when Form 2 sectors are to be counted in the
  // state's notes (a plain image keeps only 2048 bytes of them).
  std::optional<std::uint32_t> count_form2_at;
  // Handed each run's sectors as read, before they are written; none for sectors without EDC.
  EdcWatch* watch = nullptr;
};

// The most sectors one run moves: long enough for the copy to run at the speed of the disk.
inline constexpr std::int64_t MAXIMUM_RUN_SECTORS = 512;

// Sectors per run for a progress total of `size`: no more than one percent of it, so that every
// percentage a sector-by-sector copy would show is still shown; at least one, at most the maximum.
[[nodiscard]] std::int64_t RunSectors(std::int64_t size);

// Copies from `source` to `destination`. Done at the end of the data, Aborted when the user
// stopped the run (a whole number of sectors written), ReadError or WriteError at the run that
// failed.
[[nodiscard]] ResultCode CopySectors(ConversionContext& context, ProgressState& progress,
                                     File& source, File& destination, const SectorCopy& copy);

}  // namespace vavizi
