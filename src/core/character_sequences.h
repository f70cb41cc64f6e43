// Where one character ends in UTF-8 and in CP932 text: what every CP932 conversion steps by when a
// sequence cannot be converted, on every system.
#pragma once

#include "core/cp932.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace vavizi
{

// Length of the valid UTF-8 sequence that starts `text` (not empty), 0 when none starts there.
[[nodiscard]] inline std::size_t ValidUtf8Length(std::string_view text)
{
  const auto lead = static_cast<std::uint8_t>(text.front());
  if (lead < 0x80)
    return 1;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  if (length == 0 || length > text.size())
    return 0;
  for (std::size_t i = 1; i < length; ++i)
  {
    if ((static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80)
      return 0;
  }
  const auto second = static_cast<std::uint8_t>(text[1]);
  // Overlong forms, surrogates and values past U+10FFFF are no characters.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

// Length of the UTF-8 sequence that starts `text`, 1 for a byte that starts none.
[[nodiscard]] inline std::size_t Utf8SequenceLength(std::string_view text)
{
  return std::max<std::size_t>(1, ValidUtf8Length(text));
}

// Length of the CP932 character that starts `text`: 2 for a lead byte with a byte after it, else 1.
[[nodiscard]] inline std::size_t Cp932SequenceLength(std::string_view text)
{
  return IsCp932LeadByte(static_cast<std::uint8_t>(text.front())) && text.size() >= 2 ? 2 : 1;
}

}  // namespace vavizi
