// The CP932 rules every system shares: mixed text, cutting. The conversions themselves are the
// system's.
#include "core/cp932.h"

#include "core/character_sequences.h"

namespace vavizi
{

std::string MixedToUtf8(std::string_view text, const Cp932Codec& cp932)
{
  std::string utf8;
  utf8.reserve(text.size() * 2);
  std::size_t at = 0;
  while (at < text.size())
  {
    if (const std::size_t length = ValidUtf8Length(text.substr(at)); length != 0)
    {
      utf8.append(text.substr(at, length));
      at += length;
      continue;
    }
    // A CP932 run: whole characters up to the next multi-byte UTF-8 character.
    std::size_t end = at;
    while (end < text.size() && (end == at || ValidUtf8Length(text.substr(end)) < 2))
      end += Cp932SequenceLength(text.substr(end));
    utf8.append(cp932.ToUtf8(text.substr(at, end - at)));
    at = end;
  }
  return utf8;
}

std::string_view CutCp932(std::string_view cp932, std::size_t max_bytes)
{
  if (cp932.size() <= max_bytes)
    return cp932;
  std::size_t end = 0;
  while (end < max_bytes)
  {
    const std::size_t width = IsCp932LeadByte(static_cast<std::uint8_t>(cp932[end])) ? 2 : 1;
    if (end + width > max_bytes)
      break;
    end += width;
  }
  return cp932.substr(0, end);
}

}  // namespace vavizi
