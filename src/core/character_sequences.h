// Where one character ends in UTF-8 and in CP932 text, and which code point a UTF-8 sequence
// holds: the one decoder of UTF-8 that every conversion steps by (CP932 on every system, UTF-16).
#pragma once

#include "core/cp932.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace vavizi
{

// A code point and the length of the UTF-8 sequence that holds it.
struct Utf8Sequence
{
  char32_t value = 0;
  std::size_t length = 0;  // 0 when no sequence starts there
};

// The sequence that starts `text` (not empty). Surrogates are taken, as the generalised form of
// UTF-8 carries them (see core/utf16.h); overlong forms and values past U+10FFFF are not.
[[nodiscard]] constexpr Utf8Sequence DecodeUtf8(std::string_view text)
{
  const auto lead = static_cast<std::uint8_t>(text.front());
  if (lead < 0x80)
    return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
  {
    length = 2;
    value = lead & 0x1Fu;
    minimum = 0x80;
  }
  else if (lead >= 0xE0 && lead <= 0xEF)
  {
    length = 3;
    value = lead & 0x0Fu;
    minimum = 0x800;
  }
  else if (lead >= 0xF0 && lead <= 0xF4)
  {
    length = 4;
    value = lead & 0x07u;
    minimum = 0x10000;
  }
  if (length == 0 || length > text.size())
    return {};
  for (std::size_t i = 1; i < length; ++i)
  {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if ((byte & 0xC0) != 0x80)
      return {};
    value = (value << 6) | (byte & 0x3Fu);
  }
  if (value < minimum || value > 0x10FFFF)
    return {};
  return {value, length};
}

[[nodiscard]] constexpr bool IsSurrogate(char32_t value)
{
  return value >= 0xD800 && value <= 0xDFFF;
}

// Length of the valid UTF-8 sequence that starts `text` (not empty), 0 when none starts there: a
// surrogate is no character here.
[[nodiscard]] constexpr std::size_t ValidUtf8Length(std::string_view text)
{
  const Utf8Sequence sequence = DecodeUtf8(text);
  return IsSurrogate(sequence.value) ? 0 : sequence.length;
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
