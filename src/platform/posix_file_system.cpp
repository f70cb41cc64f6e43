// Files on the real file system, on descriptors: the copy loop moves whole runs of sectors, by the
// kernel where the bytes go unchanged, and the user data of larger sectors by one gathering write
// per run.
//
// An output is written as an unnamed file in the destination's folder (O_TMPFILE) and linked to
// its name when complete, so that nothing of a failed or killed run is ever left behind. Where the
// file system has no unnamed files, a hidden temporary name stands in; it is removed on failure
// and, through RemovePendingOutputsOnSignals, when the process is ended by a signal.
#include "platform/posix_file_system.h"

#include "core/path_rules.h"
#include "platform/system_file_system.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vavizi
{

namespace
{

// Hidden temporary names in use, readable from a signal handler.
constexpr int PENDING_SLOTS = 4;
struct PendingSlot
{
  char path[PATH_MAX];
  volatile std::sig_atomic_t used;
};
PendingSlot g_pending[PENDING_SLOTS];

int RegisterPending(const std::string& path)
{
  if (path.size() >= PATH_MAX)
    return -1;
  for (int slot = 0; slot < PENDING_SLOTS; ++slot)
  {
    if (g_pending[slot].used == 0)
    {
      std::memcpy(g_pending[slot].path, path.c_str(), path.size() + 1);
      g_pending[slot].used = 1;
      return slot;
    }
  }
  return -1;
}

void ForgetPending(int slot)
{
  if (slot >= 0)
    g_pending[slot].used = 0;
}

extern "C" void RemovePendingAndEnd(int signal_number)
{
  RemovePendingOutputs();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// A hidden name in `folder` that nothing stands at yet is tried by `make` until it succeeds or
// fails for another reason than the name being taken. The name made, or empty with errno set.
template <typename Make>
std::string MakeHiddenName(const std::string& folder, Make make)
{
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    const std::string path = JoinPath(
        folder, ".vavizi-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp");
    if (make(path))
      return path;
    if (errno != EEXIST)
      return {};
  }
  errno = EEXIST;
  return {};
}

// A file on a descriptor, read and written with the system's calls directly: the conversions move
// whole runs of sectors at a time, so a stream buffer would only add a copy.
class DescriptorFile : public virtual File
{
public:
  explicit DescriptorFile(int descriptor) : m_descriptor(descriptor) {}

  ~DescriptorFile() override
  {
    if (m_descriptor >= 0)
      ::close(m_descriptor);
  }

  IoResult Read(std::span<std::uint8_t> buffer) override
  {
    std::size_t total = 0;
    while (total < buffer.size())
    {
      const ssize_t count = ::read(m_descriptor, buffer.data() + total, buffer.size() - total);
      if (count < 0 && errno == EINTR)
        continue;
      if (count < 0)
        return {total, true};
      if (count == 0)
        break;
      total += static_cast<std::size_t>(count);
    }
    return {total, false};
  }

  IoResult Write(std::span<const std::uint8_t> data) override
  {
    std::size_t total = 0;
    while (total < data.size())
    {
      const ssize_t count = ::write(m_descriptor, data.data() + total, data.size() - total);
      if (count < 0 && errno == EINTR)
        continue;
      if (count <= 0)
        return {total, true};
      total += static_cast<std::size_t>(count);
    }
    return {total, false};
  }

  // One writev of up to IOV_MAX parts, each from where it was read: the run needs no compaction
  // in memory, and the kernel copies every part straight into the file.
  IoResult WriteParts(std::span<std::uint8_t> run, SectorParts parts) override
  {
    std::array<iovec, IOV_MAX> pieces;
    std::size_t total = 0;
    std::size_t at = 0;
    while (parts.stride > 0 && run.size() - at >= parts.stride)
    {
      std::size_t count = 0;
      for (; count < pieces.size() && run.size() - at >= parts.stride; ++count, at += parts.stride)
        pieces[count] = {run.data() + at + parts.offset, parts.size};
      std::span<iovec> left(pieces.data(), count);
      while (!left.empty())
      {
        const ssize_t written = ::writev(m_descriptor, left.data(), static_cast<int>(left.size()));
        if (written < 0 && errno == EINTR)
          continue;
        if (written <= 0)
          return {total, true};
        total += static_cast<std::size_t>(written);
        // A short write: on from the first byte not taken.
        auto taken = static_cast<std::size_t>(written);
        while (!left.empty() && taken >= left.front().iov_len)
        {
          taken -= left.front().iov_len;
          left = left.subspan(1);
        }
        if (!left.empty())
        {
          left.front().iov_base = static_cast<std::uint8_t*>(left.front().iov_base) + taken;
          left.front().iov_len -= taken;
        }
      }
    }
    return {total, false};
  }

  bool Seek(std::int64_t offset) override
  {
    return ::lseek(m_descriptor, static_cast<off_t>(offset), SEEK_SET) == offset;
  }

  std::int64_t Length() override
  {
    struct stat info
    {
    };
    if (::fstat(m_descriptor, &info) != 0)
      return -1;
    return static_cast<std::int64_t>(info.st_size);
  }

  std::optional<FileIdentity> Identity() override
  {
    struct stat info
    {
    };
    if (::fstat(m_descriptor, &info) != 0)
      return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
  }

  bool Close() override { return ::close(std::exchange(m_descriptor, -1)) == 0; }

  // The kernel copies from page cache to page cache (copy_file_range), as cat and cp do, where
  // both positions stand on page boundaries. Where either does not (a KEB image's data start 512
  // or 10102 bytes in) the kernel copies page by page across two pages each, and a read and a write
  // through `scratch` measured faster. Where the kernel cannot copy (another kind of file, file
  // systems it will not copy between) or reports an error, the rest goes through `scratch` as well,
  // which also tells a read error from a write error.
  CopyResult CopyFrom(File& source, std::size_t count, std::span<std::uint8_t> scratch) override
  {
    CopyResult result;
    auto* from = dynamic_cast<DescriptorFile*>(&source);
    const bool aligned = from && OnPageBoundary(from->m_descriptor) && OnPageBoundary(m_descriptor);
    while (aligned && m_kernel_copies && result.count < count)
    {
      const ssize_t copied = ::copy_file_range(from->m_descriptor, nullptr, m_descriptor, nullptr,
                                               count - result.count, 0);
      if (copied < 0 && errno == EINTR)
        continue;
      if (copied < 0)
      {
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
            errno == EBADF)
          m_kernel_copies = false;
        break;
      }
      if (copied == 0)
        return result;
      result.count += static_cast<std::size_t>(copied);
    }
    if (result.count == count)
      return result;
    const CopyResult rest = File::CopyFrom(source, count - result.count, scratch);
    result.count += rest.count;
    result.read_failed = rest.read_failed;
    result.write_failed = rest.write_failed;
    return result;
  }

protected:
  int m_descriptor;

private:
  static bool OnPageBoundary(int descriptor)
  {
    static const long page = ::sysconf(_SC_PAGESIZE);
    const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
    return at >= 0 && page > 0 && at % page == 0;
  }

  bool m_kernel_copies = true;
};

class PosixOutputFile final : public DescriptorFile, public OutputFile
{
public:
  // `temporary` is the hidden name the file stands under, empty for an unnamed file.
  PosixOutputFile(int descriptor, std::string destination, std::string temporary)
      : DescriptorFile(descriptor),
        m_destination(std::move(destination)),
        m_temporary(std::move(temporary))
  {
    if (!m_temporary.empty())
      m_slot = RegisterPending(m_temporary);
  }

  ~PosixOutputFile() override { Discard(); }

  bool Close() override
  {
    Discard();
    return true;
  }

  bool Commit() override
  {
    const int descriptor = std::exchange(m_descriptor, -1);
    // A second descriptor outlives the first: the name is given only after a close that
    // succeeded, the close being where some file systems report what they could not write.
    const int kept = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    const bool written = ::close(descriptor) == 0 && kept >= 0;
    const bool named = written && GiveName(kept);
    if (kept >= 0)
      ::close(kept);
    Discard();
    return named;
  }

private:
  // Links the unnamed file, or renames the temporary one, to the destination. A new name needs no
  // flush; a file that is replaced must not be replaced by data still in memory.
  bool GiveName(int descriptor)
  {
    if (m_temporary.empty())
    {
      const std::string proc_path = "/proc/self/fd/" + std::to_string(descriptor);
      if (::linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, m_destination.c_str(),
                   AT_SYMLINK_FOLLOW) == 0)
        return true;
      if (errno == ENOENT &&
          ::linkat(descriptor, "", AT_FDCWD, m_destination.c_str(), AT_EMPTY_PATH) == 0)
        return true;
      if (errno != EEXIST || ::fdatasync(descriptor) != 0)
        return false;
      m_temporary = MakeHiddenName(FolderOf(m_destination),
                                   [&](const std::string& path) {
                                     return ::linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD,
                                                     path.c_str(), AT_SYMLINK_FOLLOW) == 0;
                                   });
      if (m_temporary.empty())
        return false;
      m_slot = RegisterPending(m_temporary);
    }
    else
    {
      if (::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_destination.c_str(),
                      RENAME_NOREPLACE) == 0)
      {
        Forget();
        return true;
      }
      // EINVAL: a file system that cannot refuse to replace; treat the name as taken.
      if ((errno != EEXIST && errno != EINVAL) || ::fdatasync(descriptor) != 0)
        return false;
    }
    if (::rename(m_temporary.c_str(), m_destination.c_str()) != 0)
      return false;
    Forget();
    return true;
  }

  void Forget()
  {
    ForgetPending(m_slot);
    m_slot = -1;
    m_temporary.clear();
  }

  void Discard()
  {
    if (m_descriptor >= 0)
      ::close(std::exchange(m_descriptor, -1));
    if (!m_temporary.empty())
      ::unlink(m_temporary.c_str());
    Forget();
  }

  std::string m_destination;
  std::string m_temporary;
  int m_slot = -1;
};

}  // namespace

Opened<File> PosixFileSystem::OpenRead(const std::string& path)
{
  // Without O_NONBLOCK a FIFO would hold the open until another program came to its other end.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return {nullptr, ErrnoError(errno)};
  struct stat info
  {
  };
  SystemError error;
  if (::fstat(fd, &info) != 0)
    error = ErrnoError(errno);
  else if (S_ISDIR(info.st_mode))
    error = ErrnoError(EISDIR);
  else if (!S_ISREG(info.st_mode))
    error = NOT_A_REGULAR_FILE;
  else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    error = ErrnoError(errno);
  if (error)
  {
    ::close(fd);
    return {nullptr, error};
  }
  return {std::make_unique<DescriptorFile>(fd), {}};
}

Opened<OutputFile> PosixFileSystem::CreateOutput(const std::string& destination_path)
{
  // What stands there is replaced as an entry; only a file or a link may be. A name the system
  // refuses (too long, a file where a folder should be) is refused now, not after the copy.
  struct stat info
  {
  };
  if (::lstat(destination_path.c_str(), &info) == 0)
  {
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
      return {nullptr, S_ISDIR(info.st_mode) ? ErrnoError(EISDIR) : NOT_A_REGULAR_FILE};
  }
  else if (errno != ENOENT)
  {
    return {nullptr, ErrnoError(errno)};
  }

  const std::string folder = FolderOf(destination_path);
  std::string temporary;
  int fd = -1;
  errno = EOPNOTSUPP;
  if (m_unnamed_outputs)
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
  {
    temporary =
        MakeHiddenName(folder,
                       [&fd](const std::string& path)
                       {
                         fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                         return fd >= 0;
                       });
  }
  if (fd < 0)
    return {nullptr, ErrnoError(errno)};
  return {std::make_unique<PosixOutputFile>(fd, destination_path, std::move(temporary)), {}};
}

std::unique_ptr<FileSystem> MakeSystemFileSystem()
{
  return std::make_unique<PosixFileSystem>();
}

bool PosixFileSystem::Exists(const std::string& path)
{
  struct stat info
  {
  };
  return ::lstat(path.c_str(), &info) == 0;
}

std::optional<FileIdentity> PosixFileSystem::IdentityOf(const std::string& path)
{
  struct stat info
  {
  };
  if (::stat(path.c_str(), &info) != 0)
    return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

void RemovePendingOutputs()
{
  for (PendingSlot& slot : g_pending)
  {
    if (slot.used != 0)
      ::unlink(slot.path);
  }
}

void RemovePendingOutputsOnSignals(std::initializer_list<int> signal_numbers)
{
  for (const int signal_number : signal_numbers)
  {
    struct sigaction action
    {
    };
    action.sa_handler = RemovePendingAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace vavizi
