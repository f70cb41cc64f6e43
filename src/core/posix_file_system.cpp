// Files on the real file system as stdio streams with 1 MiB buffers of their own: glibc ignores a
// size given to setvbuf without a buffer, and its default 4 KiB buffers make a sector-by-sector
// copy several times slower than cp.
#include "core/posix_file_system.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vavizi
{

namespace
{

// Owns the stream and the buffer handed to setvbuf. The destructor closes the stream before the
// members are destroyed, so the buffer still exists while fclose flushes from it.
class StdioFile final : public File
{
public:
  StdioFile(std::FILE* stream, std::vector<char> buffer)
      : m_stream(stream), m_buffer(std::move(buffer))
  {
    // setvbuf must come before any read or write on the stream; Open builds the object right after
    // fdopen, so none has happened yet.
    std::setvbuf(m_stream, m_buffer.data(), _IOFBF, m_buffer.size());
  }

  ~StdioFile() override
  {
    if (m_stream)
      std::fclose(m_stream);
  }

  IoResult Read(std::span<std::uint8_t> buffer) override
  {
    const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), m_stream);
    // A short count alone is the end of the file; it counts as failed only when the stream's error
    // flag is set.
    return {count, count < buffer.size() && std::ferror(m_stream) != 0};
  }

  IoResult Write(std::span<const std::uint8_t> data) override
  {
    const std::size_t count = std::fwrite(data.data(), 1, data.size(), m_stream);
    // Any short write counts as failed.
    return {count, count < data.size()};
  }

  bool Seek(std::int64_t offset) override
  {
    // fseeko takes an off_t rather than fseek's long.
    return fseeko(m_stream, static_cast<off_t>(offset), SEEK_SET) == 0;
  }

  std::int64_t Length() override
  {
    struct stat info
    {
    };
    // The size comes from the descriptor, so bytes still held in the stream buffer of a file being
    // written are not counted yet.
    if (fstat(fileno(m_stream), &info) != 0)
      return -1;
    return static_cast<std::int64_t>(info.st_size);
  }

  std::optional<FileIdentity> Identity() override
  {
    struct stat info
    {
    };
    if (fstat(fileno(m_stream), &info) != 0)
      return std::nullopt;
    // The same device and inode pair that IdentityOf gives by path, so an open file can be matched
    // with a path.
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
  }

  bool Close() override
  {
    // m_stream is cleared before fclose so that the destructor does not close the stream a second
    // time; the result reports a failed flush or close.
    std::FILE* stream = m_stream;
    m_stream = nullptr;
    return std::fclose(stream) == 0;
  }

private:
  std::FILE* m_stream;
  std::vector<char> m_buffer;
};

std::unique_ptr<File> Open(const std::string& path, bool write)
{
  // Opening for writing creates the file or truncates an existing one; the 0666 mode is reduced by
  // the process umask.
  const int access = write ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
  // Without O_NONBLOCK a FIFO would hold the open until another program came to its other end.
  const int fd = open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0)
    return nullptr;
  struct stat info
  {
  };
  // Only regular files are accepted; after the check O_NONBLOCK is cleared, so reads and writes on
  // the stream block as usual.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
  {
    close(fd);
    return nullptr;
  }
  // On success the stream owns fd and fclose releases it; on failure fd is still ours and is
  // closed here.
  std::FILE* stream = fdopen(fd, write ? "wb" : "rb");
  if (!stream)
  {
    close(fd);
    return nullptr;
  }
  return std::make_unique<StdioFile>(stream,
                                     std::vector<char>(PosixFileSystem::STREAM_BUFFER_SIZE));
}

}  // namespace

std::unique_ptr<File> PosixFileSystem::OpenRead(const std::string& path)
{
  return Open(path, false);
}

std::unique_ptr<File> PosixFileSystem::OpenWrite(const std::string& path)
{
  return Open(path, true);
}

bool PosixFileSystem::Exists(const std::string& path)
{
  struct stat info
  {
  };
  // lstat does not follow a symbolic link, so a dangling link counts as existing.
  return lstat(path.c_str(), &info) == 0;
}

bool PosixFileSystem::IsLinked(const std::string& path)
{
  struct stat info
  {
  };
  if (lstat(path.c_str(), &info) != 0)
    return false;
  // A regular file with more than one hard link counts as linked, as a symbolic link does.
  return S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && info.st_nlink > 1);
}

bool PosixFileSystem::Remove(const std::string& path)
{
  // unlink removes the name itself; for a symbolic link that is the link, not its target.
  return unlink(path.c_str()) == 0;
}

std::optional<FileIdentity> PosixFileSystem::IdentityOf(const std::string& path)
{
  struct stat info
  {
  };
  // stat follows symbolic links, unlike Exists and IsLinked, so the identity is that of the file a
  // link points to.
  if (stat(path.c_str(), &info) != 0)
    return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace vavizi
