// The file access the conversions need, behind an interface so that every step can run against a
// fake that fails on demand. A byte count and a failure are reported side by side, never folded
// into one number.
#pragma once

#include "core/system_error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace vavizi
{

struct IoResult
{
  std::size_t count = 0;  // bytes transferred before the call returned
  bool failed = false;    // the system reported an error (end of file is not one)
};

// The outcome of a copy between two files: how much arrived, and which side failed if one did.
struct CopyResult
{
  std::size_t count = 0;      // bytes written to the destination
  bool read_failed = false;   // the source reported an error (its end is not one)
  bool write_failed = false;  // the destination took less than it was given
};

// The part of each sector of a run that is written: `size` bytes from `offset` of every `stride`
// bytes, such as the user data of each sector of a raw image.
struct SectorParts
{
  std::size_t stride = 0;
  std::size_t offset = 0;
  std::size_t size = 0;
};

// Identifies a file independently of the name it is reached by (links, other spellings).
struct FileIdentity
{
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class File
{
public:
  virtual ~File() = default;

  // Reads up to buffer.size() bytes at the current position; a short count without `failed` is the
  // end of the file.
  [[nodiscard]] virtual IoResult Read(std::span<std::uint8_t> buffer) = 0;
  // Read, true only when all of `buffer` was filled.
  [[nodiscard]] bool ReadAll(std::span<std::uint8_t> buffer);
  // Writes all of `data` unless it fails; `count` tells how much was taken.
  [[nodiscard]] virtual IoResult Write(std::span<const std::uint8_t> data) = 0;
  // Write, true only when all of `data` was taken.
  [[nodiscard]] bool WriteAll(std::span<const std::uint8_t> data);
  // Sets the position, counted from the start of the file. False when the system refuses.
  [[nodiscard]] virtual bool Seek(std::int64_t offset) = 0;
  // The length in bytes, or -1 when it cannot be told.
  [[nodiscard]] virtual std::int64_t Length() = 0;
  [[nodiscard]] virtual std::optional<FileIdentity> Identity() = 0;
  // Flushes and closes. False when data written earlier did not reach the file. Call once.
  [[nodiscard]] virtual bool Close() = 0;

  // Copies up to `count` bytes from `source`'s position to this file's position; both positions
  // advance by what was copied. A short count without a failure is the source's end; the piece in
  // which a read fails is not written. This default reads and writes through `scratch`; a file
  // system can let its kernel copy instead.
  [[nodiscard]] virtual CopyResult CopyFrom(File& source, std::size_t count,
                                            std::span<std::uint8_t> scratch);

  // Writes the part of each whole stride of `run` at this file's position, one after the other, as
  // Write does; `count` tells how much was taken. The bytes of `run` may be changed: this default
  // moves the parts together in place and writes them with one call; a file system can write
  // them from where they stand instead.
  [[nodiscard]] virtual IoResult WriteParts(std::span<std::uint8_t> run, SectorParts parts);
};

// A file being written for a destination. It has no name there (or a hidden temporary one) until
// Commit gives it the destination's name, whole; closing it without Commit discards it, so that a
// failed, stopped or killed run never leaves a partial image under the destination's name.
class OutputFile : public virtual File
{
public:
  // Writes out what is buffered and closes; only then gives the file the destination's name,
  // replacing the entry that stands there (a link is replaced, never written through). A file that
  // is replaced is only replaced once the new data are on disk. False when any step failed: the
  // destination is then as it was and the new file is gone. Call once, instead of Close.
  [[nodiscard]] virtual bool Commit() = 0;
};

// The outcome of opening: the file, or when there is none the reason: the system's error, or
// NOT_A_REGULAR_FILE for a FIFO, a device or a socket (a folder has the system's own: EISDIR, or
// ERROR_FOLDER_IN_THE_WAY on Windows).
template <typename T>
struct Opened
{
  std::unique_ptr<T> file;
  SystemError error;
};

class FileSystem
{
public:
  virtual ~FileSystem() = default;

  // Opens an existing regular file for reading; no file when it cannot be opened or is no regular
  // file (a folder, a FIFO, a device), so that opening never waits.
  [[nodiscard]] virtual Opened<File> OpenRead(const std::string& path) = 0;
  // Starts a new file to become `destination_path`, in the destination's folder. No file when the
  // folder cannot take one, or when something other than a regular file or a link stands at the
  // destination (a folder, a FIFO, a device).
  [[nodiscard]] virtual Opened<OutputFile> CreateOutput(const std::string& destination_path) = 0;
  // True when anything stands at `path` (a file, a folder, a link), readable or not.
  [[nodiscard]] virtual bool Exists(const std::string& path) = 0;
  // The identity of the file at `path`, following links; empty when there is none.
  [[nodiscard]] virtual std::optional<FileIdentity> IdentityOf(const std::string& path) = 0;
};

}  // namespace vavizi
