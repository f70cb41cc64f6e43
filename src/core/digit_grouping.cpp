// Digit grouping for the size and free-space panels.
#include "core/digit_grouping.h"

namespace vavizi
{

std::string GroupDigits(std::uint64_t value)
{
  const std::string digits = std::to_string(value);
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i)
  {
    // A comma goes before the digit whenever the digits left are a multiple of three. "1234567"
    // gets commas before indexes 1 and 4.
    if (i != 0 && (digits.size() - i) % 3 == 0)
      grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

std::string GroupedCount(std::int64_t value, std::string_view one, std::string_view many)
{
  // Only exactly 1 takes `one`; 0 takes `many`.
  return GroupDigits(static_cast<std::uint64_t>(value)) + " " +
         std::string(value == 1 ? one : many);
}

}  // namespace vavizi
