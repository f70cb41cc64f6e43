// Conversions between UTF-8 and UTF-16, by hand: the same on every system, so that the rules are
// tested on Linux as well as under Wine.
#include "core/utf16.h"

#include "core/character_sequences.h"

#include <cstdint>

namespace vavizi
{

namespace
{

constexpr char16_t REPLACEMENT = 0xFFFD;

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
    // A surrogate in the generalised form goes out as the code unit it stands for; a byte that
    // starts no sequence as the replacement character.
    const Utf8Sequence sequence = DecodeUtf8(utf8.substr(at));
    char32_t value = sequence.length != 0 ? sequence.value : REPLACEMENT;
    at += sequence.length != 0 ? sequence.length : 1;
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
