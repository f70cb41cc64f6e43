// Outputs on the real file system: a new image takes its destination's name only when committed,
// whether the file system has unnamed files or the hidden temporary name stands in; what stood at
// the name survives a discard and is replaced as an entry on commit; the permissions are those a
// new file gets; the parts of sectors written in order up to a full file; a signal removes a
// hidden temporary.
#include "platform/posix_file_system.h"

#include "support/system_error_printing.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vavizi
{
namespace
{

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::set<std::string> Entries(const std::string& folder)
{
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

std::string Content(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& content)
{
  std::ofstream(path, std::ios::binary) << content;
}

bool Write(File& file, const std::string& text)
{
  return file.WriteAll(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Each case runs with unnamed files (as on tmpfs and ext4) and with the hidden temporary name.
class PosixOutput : public ::testing::TestWithParam<bool>
{
protected:
  [[nodiscard]] bool Unnamed() const { return GetParam(); }
  [[nodiscard]] std::set<std::string> WhileWriting(std::set<std::string> names) const
  {
    if (!Unnamed())
      names.insert("temporary");
    return names;
  }
  // The folder's entries with a hidden temporary name shown as "temporary".
  [[nodiscard]] std::set<std::string> Seen() const
  {
    std::set<std::string> names;
    for (const std::string& name : Entries(m_folder.Path()))
      names.insert(name.starts_with(".vavizi-") && name.ends_with(".tmp") ? "temporary" : name);
    return names;
  }

  test::TempFolder m_folder;
  PosixFileSystem m_files{Unnamed()};
};

TEST_P(PosixOutput, NewImageAppearsOnlyWhenCommitted)
{
  const std::string destination = m_folder / "disc.KEB";
  Opened<OutputFile> output = m_files.CreateOutput(destination);
  ASSERT_TRUE(output.file) << output.error;
  ASSERT_TRUE(Write(*output.file, "whole image"));
  EXPECT_EQ(Seen(), WhileWriting({}));
  EXPECT_TRUE(output.file->Commit());
  EXPECT_EQ(Content(destination), "whole image");
  EXPECT_EQ(Entries(m_folder.Path()), std::set<std::string>{"disc.KEB"});
}

TEST_P(PosixOutput, DiscardLeavesTheOldImageAndNothingElse)
{
  const std::string destination = m_folder / "disc.KEB";
  Put(destination, "old image");
  Opened<OutputFile> output = m_files.CreateOutput(destination);
  ASSERT_TRUE(output.file);
  ASSERT_TRUE(Write(*output.file, "half"));
  EXPECT_EQ(Seen(), WhileWriting({"disc.KEB"}));
  EXPECT_TRUE(output.file->Close());
  EXPECT_EQ(Content(destination), "old image");
  EXPECT_EQ(Entries(m_folder.Path()), std::set<std::string>{"disc.KEB"});

  // Dropped without a word, as when a run ends by an exception: the same.
  Opened<OutputFile> dropped = m_files.CreateOutput(destination);
  ASSERT_TRUE(dropped.file);
  ASSERT_TRUE(Write(*dropped.file, "half"));
  dropped.file.reset();
  EXPECT_EQ(Entries(m_folder.Path()), std::set<std::string>{"disc.KEB"});
}

TEST_P(PosixOutput, CommitReplacesWhatStandsThereAsAnEntry)
{
  const std::string other = m_folder / "precious.bin";
  for (const bool symbolic : {true, false})
  {
    const std::string destination = m_folder / "disc.KEB";
    Put(other, "precious");
    fs::remove(destination);
    if (symbolic)
      fs::create_symlink(other, destination);
    else
      fs::create_hard_link(other, destination);
    Opened<OutputFile> output = m_files.CreateOutput(destination);
    ASSERT_TRUE(output.file);
    ASSERT_TRUE(Write(*output.file, "new image"));
    ASSERT_TRUE(output.file->Commit());
    EXPECT_EQ(Content(other), "precious") << symbolic;
    EXPECT_EQ(Content(destination), "new image") << symbolic;
    EXPECT_FALSE(fs::is_symlink(destination)) << symbolic;
    EXPECT_EQ(Entries(m_folder.Path()), (std::set<std::string>{"disc.KEB", "precious.bin"}));
  }
}

TEST_P(PosixOutput, PermissionsAreThoseOfANewFile)
{
  const mode_t before = ::umask(027);
  const std::string destination = m_folder / "disc.KEB";
  Opened<OutputFile> output = m_files.CreateOutput(destination);
  ::umask(before);
  ASSERT_TRUE(output.file);
  ASSERT_TRUE(output.file->Commit());
  struct stat info
  {
  };
  ASSERT_EQ(::stat(destination.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_P(PosixOutput, RefusedWithItsReasonBeforeAnythingIsWritten)
{
  const std::string fifo = m_folder / "fifo.KEB";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  m_folder.MakeFolder("folder.KEB");
  m_folder.MakeFile("file");
  struct Case
  {
    std::string destination;
    SystemError error;
  };
  const Case cases[] = {
      {fifo, NOT_A_REGULAR_FILE},
      {m_folder / "folder.KEB", ErrnoError(EISDIR)},
      {m_folder / "missing/disc.KEB", ErrnoError(ENOENT)},
      {m_folder / "file/disc.KEB", ErrnoError(ENOTDIR)},
      {m_folder / (std::string(300, 'x') + ".KEB"), ErrnoError(ENAMETOOLONG)},
  };
  const auto before = Entries(m_folder.Path());
  for (const Case& c : cases)
  {
    const Opened<OutputFile> output = m_files.CreateOutput(c.destination);
    EXPECT_FALSE(output.file) << c.destination;
    EXPECT_EQ(output.error, c.error) << c.destination;
  }
  EXPECT_EQ(Entries(m_folder.Path()), before);
}

TEST_P(PosixOutput, FailedCommitLeavesTheNameAsItWasAndNoTemporary)
{
  // Something that cannot be replaced took the name while the image was written.
  const std::string destination = m_folder / "disc.KEB";
  Opened<OutputFile> output = m_files.CreateOutput(destination);
  ASSERT_TRUE(output.file);
  ASSERT_TRUE(Write(*output.file, "image"));
  m_folder.MakeFolder("disc.KEB/inside");
  EXPECT_FALSE(output.file->Commit());
  EXPECT_TRUE(fs::is_directory(destination));
  EXPECT_EQ(Entries(m_folder.Path()), std::set<std::string>{"disc.KEB"});
}

INSTANTIATE_TEST_SUITE_P(Naming, PosixOutput, ::testing::Bool(),
                         [](const auto& test)
                         { return std::string(test.param ? "Unnamed" : "HiddenTemporary"); });

// Copies between real files: the kernel's within one file system where both positions stand on
// page boundaries, the read-and-write through the buffer where they do not, across two file
// systems (a tmpfs and the temporary folder's) or from a file of another kind; all give the same
// bytes from the source's position to the destination's, and leave both positions behind the copy.
TEST(PosixCopy, SameBytesByTheKernelOrThroughTheBuffer)
{
  test::TempFolder folder;
  std::string content(3 << 20, '\0');
  for (std::size_t i = 0; i < content.size(); ++i)
    content[i] = static_cast<char>((i * 131) >> 7);
  std::vector<std::string> sources = {folder / "source.bin"};
  if (fs::is_directory("/dev/shm"))
    sources.push_back("/dev/shm/vavizi-copy-test-" + std::to_string(::getpid()));
  PosixFileSystem files;
  std::vector<std::uint8_t> scratch(64 << 10);
  struct Positions
  {
    std::size_t source;
    std::size_t head;  // bytes written to the destination before the copy
  };
  for (const std::string& source_path : sources)
  {
    for (const Positions positions : {Positions{1000, 4}, Positions{4096, 8192}})
    {
      Put(source_path, content);
      Opened<File> source = files.OpenRead(source_path);
      ASSERT_TRUE(source.file);
      ASSERT_TRUE(source.file->Seek(static_cast<std::int64_t>(positions.source)));
      const std::string destination = folder / "copy.bin";
      Opened<OutputFile> output = files.CreateOutput(destination);
      ASSERT_TRUE(output.file);
      const std::string head(positions.head, 'h');
      ASSERT_TRUE(Write(*output.file, head));
      const CopyResult copied = output.file->CopyFrom(*source.file, 2 << 20, scratch);
      EXPECT_EQ(copied.count, std::size_t{2} << 20) << source_path;
      EXPECT_FALSE(copied.read_failed || copied.write_failed);
      // Past the source's end the count comes up short, without a failure.
      const CopyResult rest = output.file->CopyFrom(*source.file, 2 << 20, scratch);
      EXPECT_EQ(rest.count, content.size() - positions.source - (2 << 20));
      EXPECT_FALSE(rest.read_failed || rest.write_failed);
      ASSERT_TRUE(Write(*output.file, "tail"));
      ASSERT_TRUE(output.file->Commit());
      (void)source.file->Close();
      EXPECT_TRUE(Content(destination) == head + content.substr(positions.source) + "tail")
          << source_path << " from " << positions.source << " to " << positions.head;
    }
    if (source_path.starts_with("/dev/shm"))
      fs::remove(source_path);
  }
}

// While set, each writev takes at most this many bytes, as a write that a signal interrupts does:
// the gathering write must go on from the first byte not taken.
std::size_t g_writev_takes = 0;

}  // namespace
}  // namespace vavizi

// Over the C library's writev for this test program.
extern "C" ssize_t writev(int descriptor, const iovec* pieces, int count)
{
  std::vector<iovec> taken(pieces, pieces + count);
  if (vavizi::g_writev_takes != 0)
  {
    std::size_t room = vavizi::g_writev_takes;
    for (iovec& piece : taken)
    {
      piece.iov_len = std::min(piece.iov_len, room);
      room -= piece.iov_len;
    }
  }
  return ::syscall(SYS_writev, descriptor, taken.data(), count);
}

namespace vavizi
{
namespace
{

// A file that writes parts of sectors the way every file system can (File's own WriteParts: moved
// together, one write), over a real output, to hold the same cases as the gathering write.
class MovedTogether final : public File
{
public:
  explicit MovedTogether(File& file) : m_file(file) {}
  IoResult Read(std::span<std::uint8_t> buffer) override { return m_file.Read(buffer); }
  IoResult Write(std::span<const std::uint8_t> data) override { return m_file.Write(data); }
  bool Seek(std::int64_t offset) override { return m_file.Seek(offset); }
  std::int64_t Length() override { return m_file.Length(); }
  std::optional<FileIdentity> Identity() override { return m_file.Identity(); }
  bool Close() override { return m_file.Close(); }

private:
  File& m_file;
};

// A file size limit for this process, as a full disk or a quota sets one: a write that would pass
// it stores what fits and fails (SIGXFSZ ignored, as vavizi-cli ignores it).
class FileSizeLimit
{
public:
  explicit FileSizeLimit(rlim_t bytes)
  {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit()
  {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_old_handler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit m_old{};
  void (*m_old_handler)(int) = SIG_DFL;
};

struct PartsCase
{
  const char* name;
  SectorParts parts;
  std::size_t sectors;
  std::size_t limit;  // the file size limit while writing, 0 for none
  std::size_t takes;  // bytes the system takes per writev, 0 for all it is given
};

void PrintTo(const PartsCase& value, std::ostream* out)
{
  *out << value.name;
}

// Each case runs through the gathering write of the POSIX files and through File's own.
class PosixWriteParts : public ::testing::TestWithParam<std::tuple<PartsCase, bool>>
{
};

TEST_P(PosixWriteParts, WritesEachPartInOrderAndStopsWhereTheFileIsFull)
{
  const auto& [test_case, gathering] = GetParam();
  const SectorParts parts = test_case.parts;
  Bytes run(test_case.sectors * parts.stride + 5);  // and a piece of a sector, not written
  for (std::size_t i = 0; i < run.size(); ++i)
    run[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  std::string expected = "head";
  for (std::size_t sector = 0; sector < test_case.sectors; ++sector)
  {
    const auto* part = run.data() + sector * parts.stride + parts.offset;
    expected.append(reinterpret_cast<const char*>(part), parts.size);
  }

  test::TempFolder folder;
  PosixFileSystem files;
  Opened<OutputFile> output = files.CreateOutput(folder / "parts.bin");
  ASSERT_TRUE(output.file);
  ASSERT_TRUE(Write(*output.file, "head"));
  MovedTogether moved(*output.file);
  File& file = gathering ? static_cast<File&>(*output.file) : moved;
  IoResult written;
  {
    std::optional<FileSizeLimit> limit;
    if (test_case.limit != 0)
      limit.emplace(test_case.limit);
    g_writev_takes = test_case.takes;
    written = file.WriteParts(run, parts);
    g_writev_takes = 0;
  }
  if (test_case.limit == 0)
  {
    EXPECT_FALSE(written.failed);
    EXPECT_EQ(written.count, expected.size() - 4);
    ASSERT_TRUE(Write(*output.file, "tail"));  // the position is behind the parts
    expected += "tail";
  }
  else
  {
    EXPECT_TRUE(written.failed);
    EXPECT_EQ(written.count, test_case.limit - 4);
    expected.resize(test_case.limit);
  }
  ASSERT_TRUE(output.file->Commit());
  EXPECT_TRUE(Content(folder / "parts.bin") == expected);
}

const PartsCase PARTS_CASES[] = {
    {"RawMode1Run", {2352, 16, 2048}, 512, 0, 0},
    {"Mode2Run", {2336, 8, 2048}, 300, 0, 0},
    // More parts than one writev takes (IOV_MAX).
    {"MorePartsThanOneCallTakes", {24, 8, 12}, 2500, 0, 0},
    {"WholeStrides", {16, 0, 16}, 100, 0, 0},
    {"NoWholeSector", {2352, 16, 2048}, 0, 0, 0},
    {"TakenInPiecesByTheSystem", {2352, 16, 2048}, 40, 0, 1000},
    {"FullInThePartOfSectorK", {2352, 16, 2048}, 512, 4 + 7 * 2048 + 100, 0},
    {"FullAtTheEndOfSectorK", {2352, 24, 2048}, 512, 4 + 7 * 2048, 0},
    {"FullInTheSecondCall", {24, 8, 12}, 2500, 4 + 1500 * 12 + 5, 0},
    {"TakenInPiecesUntilFull", {2352, 16, 2048}, 40, 4 + 7 * 2048 + 100, 1000},
};

INSTANTIATE_TEST_SUITE_P(Cases, PosixWriteParts,
                         ::testing::Combine(::testing::ValuesIn(PARTS_CASES), ::testing::Bool()),
                         [](const auto& test)
                         {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "Gathered" : "MovedTogether");
                         });

TEST(PosixOutputSignals, EndingByASignalRemovesTheHiddenTemporary)
{
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP})
  {
    test::TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
      RemovePendingOutputsOnSignals({signal_number});
      PosixFileSystem files(false);
      Opened<OutputFile> output = files.CreateOutput(folder / "disc.KEB");
      const bool written = output.file && Write(*output.file, "half");
      (void)!::write(ready[1], written ? "y" : "n", 1);
      ::pause();
      ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(answer, 'y');
    ASSERT_EQ(Entries(folder.Path()).size(), 1u) << "the temporary stands while it is written";
    ::kill(child, signal_number);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{}) << signal_number;
  }
}

}  // namespace
}  // namespace vavizi
