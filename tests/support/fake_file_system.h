// An in-memory file system whose files fail on demand: a read or write that reaches a given offset,
// a commit that reports lost data, an open that is refused. Links share one file's contents. An
// output stays nameless until it is committed, as on the real file system.
#pragma once

#include "core/file_system.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vavizi::testing
{

using Bytes = std::vector<std::uint8_t>;

struct FakeNode
{
  Bytes data;
  std::uint64_t inode = 0;
  // When set, Length() reports this instead of the data's size (huge files without the bytes).
  std::optional<std::int64_t> reported_length;
  // A read that reaches this offset fails after delivering the bytes before it.
  std::optional<std::int64_t> read_fails_at;
  // A write that would reach past this size stores what fits and fails.
  std::optional<std::int64_t> write_limit;
  // The output's last data never reach the disk: its commit fails.
  bool close_fails = false;
};

class FakeFileSystem : public FileSystem
{
public:
  Opened<File> OpenRead(const std::string& path) override;
  Opened<OutputFile> CreateOutput(const std::string& destination_path) override;
  bool Exists(const std::string& path) override { return m_nodes.count(path) != 0; }
  std::optional<FileIdentity> IdentityOf(const std::string& path) override;

  // Creates or replaces a file.
  FakeNode& Add(const std::string& path, Bytes data);
  // Makes `link` another name of the file at `target`.
  void Link(const std::string& link, const std::string& target);
  [[nodiscard]] bool Has(const std::string& path) const { return m_nodes.count(path) != 0; }
  // The file at `path`; it must exist.
  [[nodiscard]] FakeNode& Node(const std::string& path);
  [[nodiscard]] const Bytes& Data(const std::string& path) { return Node(path).data; }
  // Gives `node` the name `path`, replacing the entry there (a committed output).
  void Name(const std::string& path, std::shared_ptr<FakeNode> node);

  // Settings given to every output created for these destinations.
  std::map<std::string, FakeNode> write_faults;
  std::set<std::string> refuse_write;  // CreateOutput for these destinations fails
  int open_count = 0;
  int close_count = 0;
  int unclosed_count = 0;      // files destroyed without Close() or Commit()
  int double_close_count = 0;  // Close() or Commit() called again on a closed file
  int outputs_pending = 0;     // outputs created and neither committed nor discarded
  int commit_count = 0;        // outputs that took their names
  // What the last discarded output for each destination held when it was dropped.
  std::map<std::string, Bytes> discarded;

private:
  std::map<std::string, std::shared_ptr<FakeNode>> m_nodes;
  std::uint64_t m_next_inode = 1;
};

}  // namespace vavizi::testing
