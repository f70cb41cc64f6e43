// vavizi-cli against real faults of the system: a destination file system that fills up, one that
// is mounted read-only, the program killed or interrupted in the middle of a run, and two runs
// writing one destination at once. Whatever happens, the destination's name holds a whole image or
// what stood there before, and nothing else is left in the folder. Mounts need root (CI runs as
// root); where the system refuses them the test is skipped with the reason.
#include "cli_test_folder.h"

#include "core/keb_format.h"
#include "core/messages.h"
#include "core/text_format.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>

namespace vavizi::testing
{
namespace
{

namespace fs = std::filesystem;

// A file system mounted on a folder for one test, unmounted when the test ends however it ends.
class ScopedMount
{
public:
  ScopedMount() = default;
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  ~ScopedMount()
  {
    if (m_target.empty())
      return;
    if (umount2(m_target.c_str(), 0) != 0)
      umount2(m_target.c_str(), MNT_DETACH);
  }

  // Each returns an empty text on success, else what the system said.
  std::string Tmpfs(const fs::path& target, std::uint64_t bytes)
  {
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", target.c_str(), "tmpfs", 0, options.c_str()) != 0)
      return std::strerror(errno);
    m_target = target;
    return {};
  }

  std::string Bind(const fs::path& source, const fs::path& target)
  {
    if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
      return std::strerror(errno);
    m_target = target;
    m_bind = true;
    return {};
  }

  std::string RemountReadOnly()
  {
    unsigned long flags = MS_REMOUNT | MS_RDONLY;
    if (m_bind)
      flags |= MS_BIND;
    if (mount(nullptr, m_target.c_str(), nullptr, flags, nullptr) != 0)
      return std::strerror(errno);
    return {};
  }

private:
  std::string m_target;
  bool m_bind = false;
};

std::int64_t FreeBytes(const fs::path& folder)
{
  struct statvfs info
  {
  };
  if (statvfs(folder.c_str(), &info) != 0)
    return -1;
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

enum class Means
{
  Tmpfs,              // a tmpfs of `tmpfs_bytes` as the destination folder
  ReadOnlyTmpfs,      // the same, remounted read-only once prepared
  ReadOnlyBindMount,  // an ordinary folder bound onto itself and remounted read-only
};

struct DiskCase
{
  std::string name;
  Means means;
  std::uint64_t tmpfs_bytes;  // the room left once an old destination is in place
  Conversion (*conversion)();
  std::size_t old_size;  // bytes of a destination from an earlier run, 0 for none
  std::string message;   // the outcome line; "%s" stands for the destination path
};

void PrintTo(const DiskCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

// 255 pages: the KEB image of 526 sectors is 512 bytes larger than the room, yet the room check
// (in units of 1000 bytes, rounded down on both sides) lets it start, and a write fails mid-run.
constexpr std::uint64_t PAGES_255 = 255 * 4096;
// 1 MiB: 496 whole blocks and one byte would fit by the KEB's length, but the ISO gets the last
// block padded to 2048 bytes, and the room check counts that.
constexpr std::uint64_t MIB = 1 << 20;

const DiskCase DISK_CASES[] = {
    {"IsoToKebOutgrowsTheDisk", Means::Tmpfs, PAGES_255, [] { return IsoToKeb(526); }, 0,
     WRITE_ERROR},
    {"IsoToKebOutgrowsTheDiskOverAnOldImage", Means::Tmpfs, PAGES_255, [] { return IsoToKeb(526); },
     5000, WRITE_ERROR},
    {"KebToIsoPaddedLastBlockTooLargeForTheDisk", Means::Tmpfs, MIB,
     [] { return KebToIso(496, 1); }, 0, NO_SPACE},
    {"IsoToKebTooLargeForTheDisk", Means::Tmpfs, MIB, [] { return IsoToKeb(1000); }, 0, NO_SPACE},
    {"KebToIsoTooLargeForTheDisk", Means::Tmpfs, MIB, [] { return KebToIso(600, 0); }, 0, NO_SPACE},
    // The new image needs room beside the old one, which stays until the new one is whole.
    {"IsoToKebFitsOnlyWithoutTheOldImage", Means::Tmpfs, 400'000, [] { return IsoToKeb(300); },
     400'000, NO_SPACE},
    {"IsoToKebIntoReadOnlyTmpfs", Means::ReadOnlyTmpfs, MIB, [] { return IsoToKeb(40); }, 0,
     CANNOT_OPEN_FORMAT},
    {"KebToIsoIntoReadOnlyTmpfs", Means::ReadOnlyTmpfs, MIB, [] { return KebToIso(40, 0); }, 0,
     CANNOT_OPEN_FORMAT},
    {"IsoToKebOverOldFileInReadOnlyBindMount", Means::ReadOnlyBindMount, 0,
     [] { return IsoToKeb(40); }, 5000, CANNOT_OPEN_FORMAT},
    {"KebToIsoOverOldFileInReadOnlyBindMount", Means::ReadOnlyBindMount, 0,
     [] { return KebToIso(40, 100); }, 5000, CANNOT_OPEN_FORMAT},
};

class CliFaults : public CliTestFolder
{
};

class CliDisk : public CliTestFolder, public ::testing::WithParamInterface<DiskCase>
{
};

TEST_P(CliDisk, FailsWithItsMessageAndKeepsTheSource)
{
  const DiskCase& test_case = GetParam();
  const Conversion conversion = test_case.conversion();
  WriteBytes(At(conversion.source_name), conversion.source);
  const fs::path out = Folder("out");
  const Bytes old = Pattern(test_case.old_size, 3);
  // The old file's pages on top, so that the room left is the case's.
  const std::uint64_t old_pages = (test_case.old_size + 4095) / 4096 * 4096;

  ScopedMount mount;
  const std::string refused = test_case.means == Means::ReadOnlyBindMount
                                  ? mount.Bind(out, out)
                                  : mount.Tmpfs(out, test_case.tmpfs_bytes + old_pages);
  if (!refused.empty())
    GTEST_SKIP() << "mount refused: " << refused;
  if (!old.empty())
    WriteBytes(out / conversion.destination_name, old);
  if (test_case.means != Means::Tmpfs)
  {
    ASSERT_EQ(mount.RemountReadOnly(), "");
  }
  const auto entries_before = FolderEntries(out);
  const std::int64_t room = FreeBytes(out);

  const ChildResult run = Cli({"convert", "-q", "-y", "-d", "out", conversion.source_name});
  const std::string destination = "out/" + conversion.destination_name;
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, FillPlaceholder(test_case.message, destination) + "\n")
      << "room " << room << " bytes for " << conversion.destination.size();
  EXPECT_TRUE(ReadBytes(At(conversion.source_name)) == conversion.source) << "the source changed";
  // Nothing of the failed image under the name or beside it, and an old image byte for byte.
  EXPECT_EQ(FolderEntries(out), entries_before);
  if (!old.empty())
  {
    EXPECT_TRUE(ReadBytes(At(destination)) == old) << "the old destination changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, CliDisk, ::testing::ValuesIn(DISK_CASES),
                         [](const auto& test) { return test.param.name; });

// The same disk as the first case, with room for the whole image: the rounding trap above is the
// only reason that case fails.
TEST_F(CliFaults, DiskWithRoomToSpareTakesTheWholeImage)
{
  const Conversion conversion = IsoToKeb(526);
  WriteBytes(At(conversion.source_name), conversion.source);
  const fs::path out = Folder("out");
  ScopedMount mount;
  if (const std::string refused = mount.Tmpfs(out, PAGES_255 + 4096); !refused.empty())
    GTEST_SKIP() << "mount refused: " << refused;

  const ChildResult run = Cli({"convert", "-q", "-d", "out", conversion.source_name});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, Done("out/disc.KEB") + "\n");
  EXPECT_TRUE(ReadBytes(out / "disc.KEB") == conversion.destination);
}

// Reads `path` in large steps and hands each to `use`; false when it cannot be opened.
template <typename Use>
bool ReadInSteps(const fs::path& path, std::uint64_t from, Use use)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  in.seekg(static_cast<std::streamoff>(from));
  std::vector<char> buffer(std::size_t{4} << 20);
  while (in)
  {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto count = static_cast<std::size_t>(in.gcount());
    if (count == 0)
      break;
    use(std::string_view(buffer.data(), count));
  }
  return true;
}

// FNV-1a over 8-byte words of the whole file, to tell that a file of hundreds of MB is unchanged.
std::uint64_t Fingerprint(const fs::path& path)
{
  std::uint64_t hash = 14695981039346656037ULL;
  ReadInSteps(path, 0,
              [&](std::string_view bytes)
              {
                for (std::size_t at = 0; at < bytes.size(); at += sizeof(std::uint64_t))
                {
                  std::uint64_t word = 0;
                  std::memcpy(&word, bytes.data() + at, std::min(sizeof word, bytes.size() - at));
                  hash = (hash ^ word) * 1099511628211ULL;
                }
              });
  return hash;
}

// True when `path` from byte `from` on equals `reference` from byte `reference_from` on, for the
// whole rest of `path`.
bool MatchesFrom(const fs::path& path, std::uint64_t from, const fs::path& reference,
                 std::uint64_t reference_from)
{
  std::ifstream other(reference, std::ios::binary);
  other.seekg(static_cast<std::streamoff>(reference_from));
  std::vector<char> expected;
  bool same = true;
  const bool opened =
      ReadInSteps(path, from,
                  [&](std::string_view bytes)
                  {
                    expected.resize(bytes.size());
                    other.read(expected.data(), static_cast<std::streamsize>(bytes.size()));
                    same = same && static_cast<std::size_t>(other.gcount()) == bytes.size() &&
                           std::equal(bytes.begin(), bytes.end(), expected.begin());
                  });
  return opened && same;
}

std::uintmax_t SizeOrZero(const fs::path& path)
{
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? 0 : size;
}

// The size of the file that process `pid` has open in `folder` (the image it is writing there,
// named or not), or -1 when it has none open there.
std::int64_t SizeOfFileWritten(pid_t pid, const fs::path& folder)
{
  std::error_code error;
  const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : fs::directory_iterator(descriptors, error))
  {
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (error || target.parent_path() != folder)
      continue;
    struct stat info
    {
    };
    if (::stat(entry.path().c_str(), &info) == 0)
      return static_cast<std::int64_t>(info.st_size);
  }
  return -1;
}

// The state letter of process `pid` ('R', 'S', 'T' for stopped, 'Z' once it has ended), or 0.
char ProcessState(pid_t pid)
{
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat_file, line);
  const std::size_t end_of_name = line.rfind(')');
  return end_of_name == std::string::npos || end_of_name + 2 >= line.size() ? 0
                                                                            : line[end_of_name + 2];
}

// Stops `child` with SIGSTOP in the middle of its run: once the image it writes in `folder` has
// some bytes and fewer than `whole`. Returns the bytes written by then; -1 when the run ended
// first (the child is then left running or gone, never stopped).
std::int64_t StopMidRun(ChildProcess& child, const fs::path& folder, std::uintmax_t whole)
{
  const fs::path canonical = fs::canonical(folder);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline)
  {
    const char state = ProcessState(child.Pid());
    if (state == 0 || state == 'Z')
      return -1;
    if (SizeOfFileWritten(child.Pid(), canonical) > 0)
    {
      child.Signal(SIGSTOP);
      while (ProcessState(child.Pid()) != 'T' && ProcessState(child.Pid()) != 'Z')
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      const std::int64_t written = SizeOfFileWritten(child.Pid(), canonical);
      if (written > 0 && static_cast<std::uintmax_t>(written) < whole)
        return written;
      child.Signal(SIGCONT);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return -1;
}

// How a run that was stopped in its middle ended.
struct MidRun
{
  bool stopped = false;  // false when every attempt ended before it could be stopped
  ChildResult result;
};

// Runs `vavizi-cli convert -y -q -d out SOURCE` in `folder`, stops it in its middle (see
// StopMidRun), calls `while_stopped` with it, lets it go on and returns how it ended. Before each
// attempt `prepare` sets the output folder up; a run that ends before it can be stopped is tried
// again, three times at most.
MidRun RunStoppedMidway(const fs::path& folder, const std::string& source, std::uintmax_t whole,
                        const std::function<void()>& prepare,
                        const std::function<void(ChildProcess&)>& while_stopped)
{
  ChildOptions options;
  options.working_directory = folder;
  MidRun run;
  for (int attempt = 0; attempt < 3 && !run.stopped; ++attempt)
  {
    prepare();
    ChildProcess child({VAVIZI_CLI_PROGRAM, "convert", "-y", "-q", "-d", "out", source}, options);
    run.stopped = StopMidRun(child, folder / "out", whole) > 0;
    if (run.stopped)
    {
      while_stopped(child);
      child.Signal(SIGCONT);
    }
    run.result = child.Finish();
  }
  return run;
}

// A real ISO by genisoimage, grown to 256 MiB by a sparse stretch and 1 MiB of random bytes at the
// end: long enough to copy that a run can be stopped in its middle, cheap to make.
constexpr std::uintmax_t BIG_SIZE = std::uintmax_t{256} << 20;

void MakeBigIso(const fs::path& scratch, const fs::path& image)
{
  const fs::path content = scratch / "content";
  fs::create_directories(content);
  WriteBytes(content / "A.BIN", Pattern(300'000, 1));
  WriteBytes(content / "B.TXT", Bytes{'b'});
  const ChildResult made = RunChild(
      {GENISOIMAGE_PROGRAM, "-quiet", "-V", "BIG", "-o", image.string(), content.string()});
  ASSERT_EQ(made.exit_status, 0) << made.err;
  fs::remove_all(content);
  constexpr std::uintmax_t TAIL = 1 << 20;
  fs::resize_file(image, BIG_SIZE - TAIL);
  std::mt19937 generator(11);
  Bytes tail(TAIL);
  for (std::uint8_t& byte : tail)
    byte = static_cast<std::uint8_t>(generator());
  std::ofstream out(image, std::ios::binary | std::ios::app);
  out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(TAIL));
}

constexpr std::uintmax_t BIG_KEB_SIZE = keb::HEADER_SIZE + BIG_SIZE - SYSTEM_AREA;

// True when `keb` is the whole plain KEB image of the big ISO `iso`.
bool IsBigKebOf(const fs::path& keb, const fs::path& iso)
{
  if (SizeOrZero(keb) != BIG_KEB_SIZE)
    return false;
  Bytes header(keb::HEADER_SIZE);
  std::ifstream(keb, std::ios::binary)
      .read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  return keb::LoadU32(header, keb::IMAGE_SIZE_OFFSET) == BIG_SIZE &&
         MatchesFrom(keb, keb::HEADER_SIZE, iso, SYSTEM_AREA);
}

struct StopCase
{
  std::string name;
  int signal;            // SIGKILL, or SIGINT as Ctrl-C sends it
  std::size_t old_size;  // bytes of a destination from an earlier run, 0 for none
};

void PrintTo(const StopCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

class CliStoppedRun : public CliTestFolder, public ::testing::WithParamInterface<StopCase>
{
};

// A run killed or interrupted in its middle leaves nothing under the destination's name, nor a
// temporary file beside it (the image is written unnamed), and an old destination byte for byte.
TEST_P(CliStoppedRun, LeavesNoPartialImageAndARerunMakesTheWholeOne)
{
  const StopCase& test_case = GetParam();
  MakeBigIso(m_folder, At("big.iso"));
  const std::uint64_t source_print = Fingerprint(At("big.iso"));
  const fs::path out = Folder("out");
  const fs::path destination = out / "big.KEB";
  const Bytes old = Pattern(test_case.old_size, 3);
  const std::set<std::string> entries_before =
      old.empty() ? std::set<std::string>{} : std::set<std::string>{"big.KEB"};

  const MidRun run = RunStoppedMidway(
      m_folder, "big.iso", BIG_KEB_SIZE,
      [&]
      {
        fs::remove(destination);
        if (!old.empty())
          WriteBytes(destination, old);
      },
      [&](ChildProcess& child) { child.Signal(test_case.signal); });
  ASSERT_TRUE(run.stopped) << "every run ended before it could be stopped: " << run.result.out;
  const ChildResult& stopped = run.result;

  EXPECT_EQ(stopped.signal, test_case.signal);
  EXPECT_EQ(stopped.out, test_case.signal == SIGINT ? ABORTED + "\n" : "");
  EXPECT_EQ(FolderEntries(out), entries_before) << "a partial image or a temporary file is left";
  if (!old.empty())
  {
    EXPECT_TRUE(ReadBytes(destination) == old) << "the old destination changed";
  }
  EXPECT_EQ(FolderEntries(m_folder), (std::set<std::string>{"big.iso", "out"}));
  EXPECT_EQ(Fingerprint(At("big.iso")), source_print) << "the source changed";

  const ChildResult rerun = Cli({"convert", "-y", "-q", "-d", "out", "big.iso"});
  EXPECT_EQ(rerun.exit_status, 0);
  EXPECT_EQ(rerun.out, Done("out/big.KEB") + "\n");
  EXPECT_TRUE(IsBigKebOf(destination, At("big.iso")));
  EXPECT_EQ(FolderEntries(out), std::set<std::string>{"big.KEB"});
}

INSTANTIATE_TEST_SUITE_P(Signals, CliStoppedRun,
                         ::testing::Values(StopCase{"Killed", SIGKILL, 0},
                                           StopCase{"KilledOverAnOldImage", SIGKILL, 5000},
                                           StopCase{"Interrupted", SIGINT, 0},
                                           StopCase{"InterruptedOverAnOldImage", SIGINT, 5000}),
                         [](const auto& test) { return test.param.name; });

// Two runs to one destination at once, a long one and a short one: each writes its own file and
// the name always holds one whole image, the last finished, so both reports are true.
TEST_F(CliFaults, TwoRunsToOneDestinationEachLeaveAWholeImage)
{
  Folder("long");
  MakeBigIso(m_folder, At("long/disc.iso"));
  const Conversion small = IsoToKeb(100);
  Folder("short");
  WriteBytes(At("short/disc.iso"), small.source);
  const fs::path out = Folder("out");
  const fs::path destination = out / "disc.KEB";

  const MidRun run = RunStoppedMidway(
      m_folder, "long/disc.iso", BIG_KEB_SIZE, [&] { fs::remove(destination); },
      [&](ChildProcess&)
      {
        // The short run starts and ends while the long one is half written.
        const ChildResult short_run = Cli({"convert", "-y", "-q", "-d", "out", "short/disc.iso"});
        EXPECT_EQ(short_run.exit_status, 0);
        EXPECT_EQ(short_run.out, Done("out/disc.KEB") + "\n");
        EXPECT_TRUE(ReadBytes(destination) == small.destination)
            << "the short run's image is not whole";
      });
  ASSERT_TRUE(run.stopped) << "every long run ended before it could be stopped: " << run.result.out;
  const ChildResult& long_run = run.result;
  EXPECT_EQ(long_run.exit_status, 0);
  EXPECT_EQ(long_run.out, Done("out/disc.KEB") + "\n");
  EXPECT_TRUE(IsBigKebOf(destination, At("long/disc.iso"))) << "the long run's image is not whole";
  EXPECT_EQ(FolderEntries(out), std::set<std::string>{"disc.KEB"});
}

// Takes every byte still free on the file system holding `folder`, as another program writing
// there would: whole MiB while they last, then pages. False when not even a page could be had.
bool FillUp(const fs::path& folder)
{
  const int file = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (file < 0)
    return false;
  off_t end = 0;
  for (const off_t step : {off_t{1} << 20, off_t{4096}})
  {
    while (posix_fallocate(file, end, step) == 0)
      end += step;
  }
  ::close(file);
  return end > 0;
}

class CliDiskFilledMidRun : public CliTestFolder, public ::testing::WithParamInterface<std::size_t>
{
};

// The room check passes, then another writer takes the rest of the disk in the middle of the copy:
// a write fails mid-run (not only at the last flush), the run says so, and an old destination is
// still there byte for byte.
TEST_P(CliDiskFilledMidRun, EndsInWriteErrorAndKeepsTheOldImage)
{
  const Bytes head = MakeIsoData(40);
  WriteBytes(At("big.iso"), head);
  constexpr std::uintmax_t SIZE = std::uintmax_t{96} << 20;
  constexpr std::uintmax_t WHOLE = keb::HEADER_SIZE + SIZE - SYSTEM_AREA;
  fs::resize_file(At("big.iso"), SIZE);
  const std::uint64_t source_print = Fingerprint(At("big.iso"));
  const fs::path out = Folder("out");
  ScopedMount mount;
  if (const std::string refused = mount.Tmpfs(out, std::uint64_t{128} << 20); !refused.empty())
    GTEST_SKIP() << "mount refused: " << refused;
  const fs::path destination = out / "big.KEB";
  const Bytes old = Pattern(GetParam(), 3);

  bool filled = false;
  const MidRun stopped = RunStoppedMidway(
      m_folder, "big.iso", WHOLE,
      [&]
      {
        fs::remove(destination);
        if (!old.empty())
          WriteBytes(destination, old);
      },
      [&](ChildProcess&) { filled = FillUp(out); });
  ASSERT_TRUE(stopped.stopped) << "every run ended before it could be stopped: "
                               << stopped.result.out;
  ASSERT_TRUE(filled) << "the tmpfs could not be filled";
  const ChildResult& run = stopped.result;
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, WRITE_ERROR + "\n");
  EXPECT_EQ(Fingerprint(At("big.iso")), source_print) << "the source changed";
  std::set<std::string> expected{"filler"};
  if (!old.empty())
  {
    expected.insert("big.KEB");
    EXPECT_TRUE(ReadBytes(destination) == old) << "the old destination changed";
  }
  EXPECT_EQ(FolderEntries(out), expected) << "a partial image or a temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Destinations, CliDiskFilledMidRun, ::testing::Values(0, 5000),
                         [](const auto& test)
                         { return std::string(test.param == 0 ? "New" : "OverAnOldImage"); });

}  // namespace
}  // namespace vavizi::testing
