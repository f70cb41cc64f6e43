// Files on Windows, on handles.
//
// An output is written as a hidden temporary file in the destination's folder whose handle carries
// a pending deletion: while the run goes on, the file exists only for as long as the handle does,
// and ending the process in any way removes it. Commit lifts the deletion and renames the file over
// the destination through the same handle, in one step; an existing destination is flushed to disk
// first, so that it is only ever replaced by data that are there.
#include "platform/windows_file_system.h"

#include "core/path_rules.h"
#include "platform/system_file_system.h"
#include "platform/windows_text.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace vavizi
{

namespace
{

// ReadFile and WriteFile take 32-bit counts: larger spans go in pieces.
constexpr std::size_t LARGEST_PIECE = std::size_t{1} << 30;

SystemError LastError()
{
  return Win32Error(::GetLastError());
}

class HandleFile : public virtual File
{
public:
  explicit HandleFile(HANDLE handle) : m_handle(handle) {}

  ~HandleFile() override
  {
    if (m_handle != INVALID_HANDLE_VALUE)
      ::CloseHandle(m_handle);
  }

  HandleFile(const HandleFile&) = delete;
  HandleFile& operator=(const HandleFile&) = delete;

  IoResult Read(std::span<std::uint8_t> buffer) override
  {
    std::size_t total = 0;
    while (total < buffer.size())
    {
      const auto piece = static_cast<DWORD>(std::min(buffer.size() - total, LARGEST_PIECE));
      DWORD count = 0;
      if (!::ReadFile(m_handle, buffer.data() + total, piece, &count, nullptr))
        return {total, true};
      if (count == 0)
        break;
      total += count;
    }
    return {total, false};
  }

  IoResult Write(std::span<const std::uint8_t> data) override
  {
    std::size_t total = 0;
    while (total < data.size())
    {
      const auto piece = static_cast<DWORD>(std::min(data.size() - total, LARGEST_PIECE));
      DWORD count = 0;
      if (!::WriteFile(m_handle, data.data() + total, piece, &count, nullptr) || count == 0)
        return {total, true};
      total += count;
    }
    return {total, false};
  }

  bool Seek(std::int64_t offset) override
  {
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    LARGE_INTEGER now{};
    return ::SetFilePointerEx(m_handle, to, &now, FILE_BEGIN) && now.QuadPart == offset;
  }

  std::int64_t Length() override
  {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(m_handle, &size))
      return -1;
    return size.QuadPart;
  }

  std::optional<FileIdentity> Identity() override { return IdentityOfHandle(m_handle); }

  bool Close() override { return ::CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE)); }

  // The volume's serial number and the file's index: what tells two names of one file apart from
  // two files.
  static std::optional<FileIdentity> IdentityOfHandle(HANDLE handle)
  {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
      return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  }

protected:
  HANDLE m_handle;
};

bool MarkForDeletion(HANDLE handle, bool deletion)
{
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deletion ? TRUE : FALSE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition);
}

// Renames the file of `handle` to the absolute `destination`, replacing what stands there as an
// entry (a link is replaced, never written through).
bool RenameOver(HANDLE handle, const std::wstring& destination)
{
  const std::size_t name_bytes = destination.size() * sizeof(wchar_t);
  std::vector<std::uint8_t> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(name_bytes);
  std::memcpy(rename->FileName, destination.c_str(), name_bytes);
  return ::SetFileInformationByHandle(handle, FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size()));
}

class WindowsOutputFile final : public HandleFile, public OutputFile
{
public:
  // `destination` and `temporary` are absolute, so that a change of the current folder during the
  // run changes nothing; `deletion_pending` tells whether the system removes the temporary itself
  // when the handle goes.
  WindowsOutputFile(HANDLE handle, std::string destination, std::string temporary,
                    bool deletion_pending)
      : HandleFile(handle),
        m_destination(std::move(destination)),
        m_temporary(std::move(temporary)),
        m_deletion_pending(deletion_pending)
  {
  }

  ~WindowsOutputFile() override { Discard(); }

  bool Close() override
  {
    Discard();
    return true;
  }

  bool Commit() override
  {
    const bool replacing =
        ::GetFileAttributesW(SystemPath(m_destination).c_str()) != INVALID_FILE_ATTRIBUTES;
    // Hidden only while it is a temporary: the image gets the attributes of any new file.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    if ((replacing && !::FlushFileBuffers(m_handle)) ||
        !::SetFileInformationByHandle(m_handle, FileBasicInfo, &basic, sizeof basic) ||
        (m_deletion_pending && !MarkForDeletion(m_handle, false)))
    {
      Discard();
      return false;
    }
    m_deletion_pending = false;
    if (!RenameOver(m_handle, SystemPath(m_destination)))
    {
      Discard();
      return false;
    }
    m_temporary.clear();
    return ::CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE));
  }

private:
  void Discard()
  {
    if (m_handle != INVALID_HANDLE_VALUE)
    {
      if (!m_temporary.empty() && !m_deletion_pending)
        m_deletion_pending = MarkForDeletion(m_handle, true);
      ::CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE));
    }
    // Where the system could not take the deletion on itself, it is asked for by name.
    if (!m_temporary.empty() && !m_deletion_pending)
      ::DeleteFileW(SystemPath(m_temporary).c_str());
    m_temporary.clear();
  }

  std::string m_destination;
  std::string m_temporary;
  bool m_deletion_pending;
};

// A new hidden file in `folder` under a name nothing stands at yet; INVALID_HANDLE_VALUE with the
// system's error when it cannot be made.
HANDLE CreateHiddenFile(const std::string& folder, std::string& path)
{
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    path = JoinPath(folder, ".vavizi-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                std::to_string(counter++) + ".tmp");
    const HANDLE handle =
        ::CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
      return handle;
    if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
      return INVALID_HANDLE_VALUE;
  }
  ::SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

Opened<File> WindowsFileSystem::OpenRead(const std::string& path)
{
  const std::wstring wide = SystemPath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return {nullptr, LastError()};
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return {nullptr, Win32Error(ERROR_FOLDER_IN_THE_WAY)};
  // Others may go on reading, writing or even deleting it, as they may on POSIX.
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return {nullptr, LastError()};
  // A device name ("CON", "NUL", "COM1") or a pipe is no image.
  if (::GetFileType(handle) != FILE_TYPE_DISK)
  {
    ::CloseHandle(handle);
    return {nullptr, NOT_A_REGULAR_FILE};
  }
  return {std::make_unique<HandleFile>(handle), {}};
}

Opened<OutputFile> WindowsFileSystem::CreateOutput(const std::string& destination_path)
{
  // What stands there is replaced as an entry; a folder cannot be. A name the system refuses (a
  // missing folder, characters no name may hold) is refused now, not after the copy.
  const DWORD attributes = ::GetFileAttributesW(SystemPath(destination_path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
  {
    if (::GetLastError() != ERROR_FILE_NOT_FOUND)
      return {nullptr, LastError()};
  }
  else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
  {
    return {nullptr, Win32Error(ERROR_FOLDER_IN_THE_WAY)};
  }

  const std::string absolute = Narrow(AbsoluteSystemPath(destination_path));
  std::string temporary;
  const HANDLE handle = CreateHiddenFile(FolderOf(absolute), temporary);
  if (handle == INVALID_HANDLE_VALUE)
    return {nullptr, LastError()};
  const bool deletion_pending = MarkForDeletion(handle, true);
  return {
      std::make_unique<WindowsOutputFile>(handle, absolute, std::move(temporary), deletion_pending),
      {}};
}

std::unique_ptr<FileSystem> MakeSystemFileSystem()
{
  return std::make_unique<WindowsFileSystem>();
}

bool WindowsFileSystem::Exists(const std::string& path)
{
  return ::GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<FileIdentity> WindowsFileSystem::IdentityOf(const std::string& path)
{
  // No access asked for: only the file's information is read. Folders open too.
  const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return std::nullopt;
  std::optional<FileIdentity> identity = HandleFile::IdentityOfHandle(handle);
  ::CloseHandle(handle);
  return identity;
}

}  // namespace vavizi
