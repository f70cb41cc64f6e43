// Wide text and paths for Windows' calls.
#include "platform/windows_text.h"

#include "core/utf16.h"

#include <windows.h>

namespace vavizi
{

namespace
{

static_assert(sizeof(wchar_t) == sizeof(char16_t),
              "Windows' wide characters are UTF-16 code units");

// The classic limit less the room a file name of ours adds to a folder's path.
constexpr std::size_t SHORT_PATH_LIMIT = MAX_PATH - 20;

}  // namespace

std::wstring Wide(std::string_view utf8)
{
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(std::wstring_view wide)
{
  return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

namespace
{

bool IsShortOrPrefixed(const std::wstring& path)
{
  return path.size() < SHORT_PATH_LIMIT || path.starts_with(L"\\\\?\\") ||
         path.starts_with(L"\\\\.\\");
}

// The "\\?\" form of an absolute path, which is taken as it stands, past the classic limit.
std::wstring Prefixed(std::wstring full)
{
  if (IsShortOrPrefixed(full))
    return full;
  if (full.starts_with(L"\\\\"))
    return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace

std::wstring AbsoluteSystemPath(std::string_view path)
{
  const std::wstring wide = Wide(path);
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0)
    return wide;
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed)
    return wide;
  full.resize(length);
  return Prefixed(std::move(full));
}

std::wstring SystemPath(std::string_view path)
{
  std::wstring wide = Wide(path);
  return IsShortOrPrefixed(wide) ? wide : AbsoluteSystemPath(path);
}

}  // namespace vavizi
