// Letter case of ASCII bytes only: extensions, masks and drive letters compare without regard to
// case, while every other byte of a name (UTF-8 or CP932) stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace vavizi
{

[[nodiscard]] constexpr char ToUpperAscii(char c)
{
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

[[nodiscard]] constexpr char ToLowerAscii(char c)
{
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

[[nodiscard]] inline std::string ToUpperAscii(std::string_view text)
{
  std::string upper(text);
  for (char& c : upper)
    c = ToUpperAscii(c);
  return upper;
}

}  // namespace vavizi
