// CP932 conversions by Windows itself (code page 932), with the same replacements as everywhere:
// "?" for a character CP932 cannot hold, U+FFFD for bytes that are no CP932 character. Best-fit
// mappings are off, so that "é" becomes "?" rather than a different letter.
#include "core/character_sequences.h"
#include "core/utf16.h"
#include "platform/system_cp932.h"

#include <windows.h>

namespace vavizi
{

namespace
{

constexpr UINT CP932 = 932;

// One character's UTF-16 code units in CP932; empty when CP932 has no such character.
std::string ToCp932(std::u16string_view character)
{
  char bytes[8];
  BOOL replaced = FALSE;
  const int count = ::WideCharToMultiByte(
      CP932, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(character.data()),
      static_cast<int>(character.size()), bytes, sizeof bytes, nullptr, &replaced);
  if (count <= 0 || replaced)
    return {};
  return std::string(bytes, static_cast<std::size_t>(count));
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8)
{
  std::string cp932;
  cp932.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size())
  {
    const std::string_view rest = utf8.substr(at);
    const std::size_t valid = ValidUtf8Length(rest);
    at += valid != 0 ? valid : 1;
    // CP932 holds no character beyond the first plane: a four-byte sequence is a "?" too.
    const std::string converted =
        valid != 0 && valid < 4 ? ToCp932(Utf8ToUtf16(rest.substr(0, valid))) : std::string();
    cp932 += converted.empty() ? std::string("?") : converted;
  }
  return cp932;
}

std::string Cp932ToUtf8(std::string_view cp932)
{
  std::u16string utf16;
  utf16.reserve(cp932.size());
  std::size_t at = 0;
  while (at < cp932.size())
  {
    const std::size_t length = Cp932SequenceLength(cp932.substr(at));
    wchar_t units[2];
    const int count = ::MultiByteToWideChar(CP932, MB_ERR_INVALID_CHARS, cp932.data() + at,
                                            static_cast<int>(length), units, 2);
    if (count <= 0)
      utf16.push_back(u'\uFFFD');
    else
      utf16.append(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(count));
    at += length;
  }
  return Utf16ToUtf8(utf16);
}

}  // namespace vavizi
