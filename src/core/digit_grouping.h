// Decimal digits with a comma between groups of three, as the size and free-space panels show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vavizi
{

// 0 -> "0", 1234567 -> "1,234,567"; any 64-bit value.
[[nodiscard]] std::string GroupDigits(std::uint64_t value);

// A count and its noun, the number grouped: "1 sector", "1,234 sectors". `value` is not negative.
[[nodiscard]] std::string GroupedCount(std::int64_t value, std::string_view one,
                                       std::string_view many);

}  // namespace vavizi
