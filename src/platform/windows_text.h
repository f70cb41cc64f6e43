// The edge between the program's UTF-8 and Windows' wide calls: every name, argument and message
// crosses it here, so that Japanese names work whatever the system's code page.
#pragma once

#include <string>
#include <string_view>

namespace vavizi
{

// UTF-8 to the wide text of Windows' calls (unpaired surrogates kept, see core/utf16.h).
[[nodiscard]] std::wstring Wide(std::string_view utf8);

// Wide text from Windows' calls to UTF-8.
[[nodiscard]] std::string Narrow(std::wstring_view wide);

// `path` for a wide file call. A path too long for the classic limit is made absolute and given
// the "\\?\" prefix, which lifts the limit on every Windows since 7.
[[nodiscard]] std::wstring SystemPath(std::string_view path);

// `path` made absolute as Windows resolves it (against the current folder of its drive), with the
// "\\?\" prefix when it is long; `path` as it stands when Windows cannot resolve it.
[[nodiscard]] std::wstring AbsoluteSystemPath(std::string_view path);

}  // namespace vavizi
