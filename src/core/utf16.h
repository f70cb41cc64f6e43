// UTF-8, the program's narrow encoding everywhere, against UTF-16, the encoding of Windows' wide
// calls. Names on Windows may hold unpaired surrogates, which no UTF-8 can carry: they are written
// in the generalised form (three bytes as for any other code unit, "WTF-8"), so that every name the
// system gives comes back to it unchanged.
#pragma once

#include <string>
#include <string_view>

namespace vavizi
{

// UTF-8 (or its generalised form) to UTF-16; a byte that starts no sequence becomes U+FFFD.
[[nodiscard]] std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-16 to UTF-8; an unpaired surrogate is kept in the generalised form.
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace vavizi
