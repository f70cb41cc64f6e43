// The EDC check of a conversion's copy.
#include "core/edc_watch.h"

#include "core/sector_check.h"

namespace vavizi
{

EdcWatch::EdcWatch(std::uint32_t sector_size, std::int64_t first_number)
    : m_sector_size(sector_size), m_next_number(first_number)
{
}

void EdcWatch::Look(std::span<const std::uint8_t> sectors)
{
  // Only whole sectors are checked: 5000 bytes of 2352-byte sectors give two checks, and the 296
  // bytes left over are neither checked nor numbered.
  for (std::size_t at = 0; at + m_sector_size <= sectors.size(); at += m_sector_size)
  {
    if (!cd::EdcHolds(sectors.subspan(at, m_sector_size)))
    {
      ++m_failed;
      // Every failure is counted, but only the first FIRST_KEPT numbers are kept.
      if (m_first.size() < FIRST_KEPT)
        m_first.push_back(m_next_number);
    }
    ++m_next_number;
  }
}

}  // namespace vavizi
