// The EDC check a conversion makes as it copies: the copy hands each run of raw sectors it has just
// read (before anything is written) to the watch, which counts the sectors whose EDC fails and
// keeps the first of their numbers. A plain KEB image keeps only user data, so once converted the
// EDC is gone: this is the last moment damage can be seen.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vavizi
{

class EdcWatch
{
public:
  // The most sector numbers kept for the warning.
  static constexpr std::size_t FIRST_KEPT = 5;

  // Sectors of `sector_size` bytes (2352 or 2336), the first handed in numbered `first_number`.
  EdcWatch(std::uint32_t sector_size, std::int64_t first_number);

  // Looks at the whole sectors at the start of `sectors` (a run just read, in order).
  void Look(std::span<const std::uint8_t> sectors);

  [[nodiscard]] std::int64_t FailedCount() const { return m_failed; }
  // The numbers of the first failed sectors, at most FIRST_KEPT, in order.
  [[nodiscard]] const std::vector<std::int64_t>& FirstFailed() const { return m_first; }

private:
  std::uint32_t m_sector_size;
  std::int64_t m_next_number;
  std::int64_t m_failed = 0;
  std::vector<std::int64_t> m_first;
};

}  // namespace vavizi
