// CP932 as this system converts it: through the C library's iconv under the name "CP932"
// (iconv_cp932.cpp), or by Windows' own code page 932 (windows_cp932.cpp), with the same
// replacements on both.
#pragma once

#include "core/cp932.h"

#include <string>
#include <string_view>

namespace vavizi
{

// UTF-8 to CP932; invalid UTF-8 and unmappable characters become "?".
[[nodiscard]] std::string Utf8ToCp932(std::string_view utf8);

// CP932 to UTF-8; bytes that are no CP932 character become U+FFFD.
[[nodiscard]] std::string Cp932ToUtf8(std::string_view cp932);

// The two conversions as the core takes them.
class SystemCp932 final : public Cp932Codec
{
public:
  [[nodiscard]] std::string FromUtf8(std::string_view utf8) const override
  {
    return Utf8ToCp932(utf8);
  }
  [[nodiscard]] std::string ToUtf8(std::string_view cp932) const override
  {
    return Cp932ToUtf8(cp932);
  }
};

}  // namespace vavizi
