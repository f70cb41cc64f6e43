// The file look-up on Windows: the file's own record through a handle (links followed), its last
// write time turned into local time by the time zone's rules for that date.
#include "core/path_rules.h"
#include "platform/file_lookup.h"
#include "platform/windows_text.h"

#include <windows.h>

namespace vavizi
{
namespace
{

LocalTime ToLocalTime(const FILETIME& written)
{
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  if (!::FileTimeToSystemTime(&written, &utc) ||
      !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
  {
    // Beyond what the system can break down: let the packing clamp it to the nearer end.
    LocalTime outside;
    outside.year = 3000;
    return outside;
  }
  return LocalTime{local.wYear, local.wMonth,  local.wDay,
                   local.wHour, local.wMinute, local.wSecond};
}

}  // namespace

std::optional<FileRecord> LookUpFile(const std::string& path, SystemError* error)
{
  SystemError ignored;
  SystemError& reason = error ? *error : ignored;
  reason = {};
  if (path.empty())
  {
    reason = Win32Error(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  // No access asked for: only the record is read, whoever else has the file open.
  const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
  {
    reason = Win32Error(::GetLastError());
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool read = ::GetFileInformationByHandle(handle, &info) != 0;
  if (!read)
    reason = Win32Error(::GetLastError());
  const bool on_disk = ::GetFileType(handle) == FILE_TYPE_DISK;
  ::CloseHandle(handle);
  if (!read)
    return std::nullopt;
  if (!on_disk || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
  {
    reason = NOT_A_REGULAR_FILE;
    return std::nullopt;
  }
  FileRecord record;
  record.name = std::string(FileNameOf(path));
  record.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  const FatDateTime packed = PackFatDateTime(ToLocalTime(info.ftLastWriteTime));
  record.date = packed.date;
  record.time = packed.time;
  return record;
}

}  // namespace vavizi
