// Conversions between UTF-8 and UTF-16, by hand: the same on every system, so that the rules are
// tested on Linux as well as under Wine.
#include "core/utf16.h"

#include <cstdint>

namespace vavizi
{

namespace
{

constexpr char16_t REPLACEMENT = 0xFFFD;

bool IsContinuation(std::uint8_t byte)
{
  return (byte & 0xC0) == 0x80;
}

// The code point starting `text` and its length in bytes; {REPLACEMENT, 1} when none starts there.
// Surrogates are taken (the generalised form); overlong forms and values past U+10FFFF are not.
std::pair<char32_t, std::size_t> DecodeOne(std::string_view text)
{
  const auto lead = static_cast<std::uint8_t>(text[0]);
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
    return {REPLACEMENT, 1};
  for (std::size_t i = 1; i < length; ++i)
  {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (!IsContinuation(byte))
      return {REPLACEMENT, 1};
    value = (value << 6) | (byte & 0x3Fu);
  }
  if (value < minimum || value > 0x10FFFF)
    return {REPLACEMENT, 1};
  return {value, length};
}

void AppendUtf8(std::string& out, char32_t value)
{
  if (value < 0x80)
  {
    out.push_back(static_cast<char>(value));
  }
  else if (value < 0x800)
  {
    out.push_back(static_cast<char>(0xC0 | (value >> 6)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  }
  else if (value < 0x10000)
  {
    out.push_back(static_cast<char>(0xE0 | (value >> 12)));
    out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  }
  else
  {
    out.push_back(static_cast<char>(0xF0 | (value >> 18)));
    out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  }
}

bool IsHighSurrogate(char32_t unit)
{
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8)
{
  std::u16string utf16;
  utf16.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size())
  {
    // A surrogate in the generalised form goes out as the code unit it stands for.
    auto [value, length] = DecodeOne(utf8.substr(at));
    at += length;
    if (value >= 0x10000)
    {
      value -= 0x10000;
      utf16.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
      utf16.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    }
    else
    {
      utf16.push_back(static_cast<char16_t>(value));
    }
  }
  return utf16;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
  std::string utf8;
  utf8.reserve(utf16.size() * 3);
  for (std::size_t at = 0; at < utf16.size(); ++at)
  {
    const char32_t unit = utf16[at];
    if (IsHighSurrogate(unit) && at + 1 < utf16.size() && IsLowSurrogate(utf16[at + 1]))
    {
      AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (utf16[at + 1] - 0xDC00));
      ++at;
      continue;
    }
    AppendUtf8(utf8, unit);
  }
  return utf8;
}

}  // namespace vavizi
