// The in-memory file system.
#include "support/fake_file_system.h"

#include <algorithm>
#include <cerrno>

namespace vavizi::testing
{

namespace
{

// Reads and writes a node that every name of the file shares, keeping counts on the owning file
// system; inheriting File virtually gives FakeOutputFile one File base.
class FakeFile : public virtual File
{
public:
  FakeFile(std::shared_ptr<FakeNode> node, FakeFileSystem& owner)
      : m_node(std::move(node)), m_owner(owner)
  {
  }

  // A file destroyed without any Close or Commit is counted as unclosed.
  ~FakeFile() override
  {
    // Every file must be closed explicitly, once.
    if (!m_closed)
      ++m_owner.unclosed_count;
  }

  // The end is clipped to the data's size; when read_fails_at lies inside the requested range the
  // end stops there and the read fails, so position 0, a ten-byte buffer and a fault at 4 give
  // four bytes and failed.
  IoResult Read(std::span<std::uint8_t> buffer) override
  {
    const auto size = static_cast<std::int64_t>(m_node->data.size());
    std::int64_t end =
        std::min<std::int64_t>(m_position + static_cast<std::int64_t>(buffer.size()), size);
    bool failed = false;
    if (m_node->read_fails_at && end > *m_node->read_fails_at &&
        m_position + static_cast<std::int64_t>(buffer.size()) > *m_node->read_fails_at)
    {
      end = std::max(m_position, *m_node->read_fails_at);
      failed = true;
    }
    // A position at or past the end reads nothing.
    const std::size_t count = m_position >= end ? 0 : static_cast<std::size_t>(end - m_position);
    std::copy_n(m_node->data.begin() + m_position, count, buffer.begin());
    m_position += static_cast<std::int64_t>(count);
    return {count, failed};
  }

  // Past write_limit only the bytes before it are stored and the write fails: limit 6, position 4
  // and five bytes store two.
  IoResult Write(std::span<const std::uint8_t> data) override
  {
    std::size_t count = data.size();
    bool failed = false;
    if (m_node->write_limit && m_position + static_cast<std::int64_t>(count) > *m_node->write_limit)
    {
      count = m_position >= *m_node->write_limit
                  ? 0
                  : static_cast<std::size_t>(*m_node->write_limit - m_position);
      failed = true;
    }
    const auto end = static_cast<std::size_t>(m_position) + count;
    // Writing after a seek past the end grows the data, the gap filled with zeros.
    if (m_node->data.size() < end)
      m_node->data.resize(end);
    std::copy_n(data.begin(), count, m_node->data.begin() + m_position);
    m_position += static_cast<std::int64_t>(count);
    return {count, failed};
  }

  // Seeking past the end is allowed; only negative offsets are refused.
  bool Seek(std::int64_t offset) override
  {
    if (offset < 0)
      return false;
    m_position = offset;
    return true;
  }

  std::int64_t Length() override
  {
    // reported_length lets a test report a length other than the bytes held.
    return m_node->reported_length.value_or(static_cast<std::int64_t>(m_node->data.size()));
  }

  // The device is always 1; names linked to one node share its inode and so its identity.
  std::optional<FileIdentity> Identity() override { return FileIdentity{1, m_node->inode}; }

  bool Close() override
  {
    MarkClosed();
    return true;
  }

protected:
  // Every close is counted, and any close after the first is also counted as a double close.
  void MarkClosed()
  {
    if (m_closed)
      ++m_owner.double_close_count;
    m_closed = true;
    ++m_owner.close_count;
  }

  std::shared_ptr<FakeNode> m_node;
  FakeFileSystem& m_owner;

private:
  std::int64_t m_position = 0;
  bool m_closed = false;
};

// The node gets its name only on a successful Commit; outputs_pending counts outputs neither
// closed nor committed.
class FakeOutputFile final : public FakeFile, public OutputFile
{
public:
  FakeOutputFile(std::shared_ptr<FakeNode> node, FakeFileSystem& owner, std::string destination)
      : FakeFile(std::move(node), owner), m_destination(std::move(destination))
  {
    ++m_owner.outputs_pending;
  }

  ~FakeOutputFile() override
  {
    // Dropped without Close or Commit, the output stops being pending here.
    if (!m_ended)
      --m_owner.outputs_pending;
  }

  bool Close() override
  {
    End();
    // A discard records the written bytes under the destination and leaves the name untouched.
    m_owner.discarded[m_destination] = m_node->data;
    return true;
  }

  bool Commit() override
  {
    End();
    // A failing close records the bytes as discarded and leaves the name as it was.
    if (m_node->close_fails)
    {
      m_owner.discarded[m_destination] = m_node->data;
      return false;
    }
    // The name now points to the new node; other names linked to the old node keep it.
    m_owner.Name(m_destination, m_node);
    ++m_owner.commit_count;
    return true;
  }

private:
  // Only the first call lowers outputs_pending, so Close after Commit does not count twice.
  void End()
  {
    MarkClosed();
    if (!m_ended)
      --m_owner.outputs_pending;
    m_ended = true;
  }

  std::string m_destination;
  bool m_ended = false;
};

}  // namespace

Opened<File> FakeFileSystem::OpenRead(const std::string& path)
{
  const auto found = m_nodes.find(path);
  if (found == m_nodes.end())
    return {nullptr, ErrnoError(ENOENT)};
  ++open_count;
  return {std::make_unique<FakeFile>(found->second, *this), {}};
}

Opened<OutputFile> FakeFileSystem::CreateOutput(const std::string& destination_path)
{
  // A refusal creates no node and changes no count.
  if (refuse_write.count(destination_path))
    return {nullptr, ErrnoError(EACCES)};
  // Each output gets a fresh node with a new inode, so it never shares identity with what held the
  // name.
  auto node = std::make_shared<FakeNode>();
  node->inode = m_next_inode++;
  if (const auto faults = write_faults.find(destination_path); faults != write_faults.end())
  {
    node->write_limit = faults->second.write_limit;
    node->close_fails = faults->second.close_fails;
  }
  ++open_count;
  return {std::make_unique<FakeOutputFile>(node, *this, destination_path), {}};
}

std::optional<FileIdentity> FakeFileSystem::IdentityOf(const std::string& path)
{
  const auto found = m_nodes.find(path);
  if (found == m_nodes.end())
    return std::nullopt;
  return FileIdentity{1, found->second->inode};
}

FakeNode& FakeFileSystem::Add(const std::string& path, Bytes data)
{
  // Replaces any node already at the path; the returned reference lets a test set its faults.
  auto node = std::make_shared<FakeNode>();
  node->data = std::move(data);
  node->inode = m_next_inode++;
  m_nodes[path] = node;
  return *node;
}

void FakeFileSystem::Link(const std::string& link, const std::string& target)
{
  // Throws for an unknown target; both names then share one node, data and identity.
  m_nodes[link] = m_nodes.at(target);
}

FakeNode& FakeFileSystem::Node(const std::string& path)
{
  // Throws for a path with no node.
  return *m_nodes.at(path);
}

void FakeFileSystem::Name(const std::string& path, std::shared_ptr<FakeNode> node)
{
  m_nodes[path] = std::move(node);
}

}  // namespace vavizi::testing
