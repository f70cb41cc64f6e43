// A temporary folder per test on Windows, removed with everything in it afterwards, named and
// filled through the wide calls so that Japanese names need no code page.
#pragma once

#include "core/path_rules.h"
#include "platform/windows_text.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vavizi::test
{

// `path` (UTF-8) as the standard library's file system takes it, whatever the code page.
inline std::filesystem::path NativePath(const std::string& path)
{
  return std::filesystem::path(SystemPath(path));
}

// Removes `path` and everything below it through the system's calls, which take long paths as the
// standard library's here does not.
inline void RemoveTree(const std::string& path)
{
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileW(SystemPath(JoinPath(path, "*")).c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE)
  {
    do
    {
      const std::string name = Narrow(entry.cFileName);
      if (name == "." || name == "..")
        continue;
      const std::string inside = JoinPath(path, name);
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      {
        RemoveTree(inside);
      }
      else
      {
        ::SetFileAttributesW(SystemPath(inside).c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(SystemPath(inside).c_str());
      }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
  }
  ::RemoveDirectoryW(SystemPath(path).c_str());
}

class WindowsTempFolder
{
public:
  WindowsTempFolder()
  {
    // Wine gives out process numbers again soon: the name is taken only if nothing stands there.
    static unsigned counter = 0;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do
    {
      m_path = base / (L"vavizi-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                       std::to_wstring(::GetTickCount64()) + L"-" + std::to_wstring(counter++));
    } while (!::CreateDirectoryW(m_path.c_str(), nullptr) &&
             ::GetLastError() == ERROR_ALREADY_EXISTS);
  }
  ~WindowsTempFolder() { RemoveTree(Path()); }
  WindowsTempFolder(const WindowsTempFolder&) = delete;
  WindowsTempFolder& operator=(const WindowsTempFolder&) = delete;

  [[nodiscard]] std::string Path() const { return Narrow(m_path.native()); }
  [[nodiscard]] std::string operator/(const std::string& name) const
  {
    return JoinPath(Path(), name);
  }

  // Creates a folder (and its parents) below this one; returns its path.
  std::string MakeFolder(const std::string& relative) const
  {
    const std::string path = *this / relative;
    std::filesystem::create_directories(NativePath(path));
    return path;
  }

  // Creates a file holding `content`; returns its path.
  std::string MakeFile(const std::string& relative, const std::string& content = {}) const
  {
    const std::string path = *this / relative;
    std::ofstream(NativePath(path), std::ios::binary) << content;
    return path;
  }

private:
  std::filesystem::path m_path;
};

}  // namespace vavizi::test
