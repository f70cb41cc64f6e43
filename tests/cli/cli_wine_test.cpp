// vavizi-cli.exe end to end under Wine: the Windows build of the program, run by this Linux test on
// real images made here by genisoimage, checked by its output line, its exit status and the bytes
// it leaves on disk. The cases a Windows user meets: Japanese names whatever the code page, "\" in
// messages and "/" accepted in arguments, a destination on another drive letter, paths past the
// classic 260 characters, a full destination (a write that fails through the file interface, and a
// drive too small for the image), a destination that cannot be made, and Ctrl-C in a run.
//
// The Windows build's ctest runs it (tests/cli/CMakeLists.txt) with VAVIZI_WINE_RUN,
// VAVIZI_WINE_PREFIX, VAVIZI_CLI_EXE and VAVIZI_WRITE_LIMITED_CLI_EXE set.
#include "bad_sources.h"
#include "child_process.h"
#include "cli_test_files.h"
#include "version.h"

#include "core/file_info.h"
#include "core/keb_format.h"
#include "core/messages.h"
#include "core/question.h"
#include "core/text_format.h"
#include "platform/system_cp932.h"
#include "support/cd_sector_builder.h"
#include "support/image_builder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vavizi::testing
{
namespace
{

namespace fs = std::filesystem;

// What Wine passes on as the exit status of a program ended by Ctrl-C: the low byte of
// STATUS_CONTROL_C_EXIT (0xC000013A).
constexpr int CONTROL_C_EXIT_STATUS = 0x3A;

// An unset variable gives "", which SetUp tests with empty().
std::string Environment(const char* name)
{
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The plain KEB image a run makes of `iso` with the default description.
Bytes PlainKebOf(const Bytes& iso)
{
  // The header records the full ISO size. The body leaves out the first SYSTEM_AREA bytes. An ISO
  // shorter than the system area gives an empty result.
  const Bytes header = KebHeaderBytes(keb::Form::Plain, static_cast<std::uint32_t>(iso.size()),
                                      DEFAULT_DESCRIPTION_CP932);
  // Sized once and filled: GCC 12 warns falsely of an overflow when the vector grows here.
  if (iso.size() < SYSTEM_AREA)
    return {};
  // The vector is sized as header plus the ISO minus its system area, then filled by the two
  // copies at fixed positions.
  Bytes keb(header.size() + iso.size() - SYSTEM_AREA);
  std::copy(header.begin(), header.end(), keb.begin());
  std::copy(iso.begin() + SYSTEM_AREA, iso.end(),
            keb.begin() + static_cast<std::ptrdiff_t>(header.size()));
  return keb;
}

// A folder of the test's own, runs of the Windows programs under Wine with it as the working
// folder (Z:\...), and Wine drive letters mapped to folders of it for the test's length.
class WineCli : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_wine_run = Environment("VAVIZI_WINE_RUN");
    m_prefix = Environment("VAVIZI_WINE_PREFIX");
    m_exe = Environment("VAVIZI_CLI_EXE");
    if (m_wine_run.empty() || m_prefix.empty() || m_exe.empty())
      GTEST_SKIP() << "run by the Windows build's ctest, which says where Wine and the .exe are";
    // mkdtemp replaces the XXXXXX in place, so it writes through data() of the string.
    std::string pattern = "/tmp/vavizi-wine-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
  }

  void TearDown() override
  {
    // Drive links are removed first, so the prefix keeps no link into the folder removed next.
    // remove_all takes an error_code, so a failure there does not throw in TearDown.
    for (const fs::path& link : m_drive_links)
      fs::remove(link);
    std::error_code ignored;
    if (!m_folder.empty())
      fs::remove_all(m_folder, ignored);
  }

  [[nodiscard]] fs::path At(const std::string& name) const { return m_folder / name; }

  fs::path Folder(const std::string& name) const
  {
    // create_directories also makes parents, which nested names such as "drive-v/images" and the
    // deep path need.
    fs::create_directories(At(name));
    return At(name);
  }

  // An ISO 9660 image by genisoimage of files of varied sizes, a few MB in all.
  Bytes MakeIso(const std::string& name)
  {
    // The content folder has a fixed name, so two MakeIso calls in one test produce images of the
    // same files.
    const fs::path content = Folder("content");
    WriteBytes(content / "ONE.TXT", Bytes{'x'});
    WriteBytes(content / "ODD.BIN", RandomBytes(DATA + 1, 2));
    WriteBytes(content / "BIG.BIN", RandomBytes(3'000'000, 3));
    const ChildResult made = RunChild(
        {GENISOIMAGE_PROGRAM, "-quiet", "-V", "VAVIZI", "-o", At(name).string(), At("content")});
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return ReadBytes(At(name));
  }

  [[nodiscard]] std::vector<std::string> Command(const std::string& exe,
                                                 const std::vector<std::string>& arguments) const
  {
    // The command runs the Wine run program with the prefix and the .exe, followed by the
    // program's own arguments.
    std::vector<std::string> command{m_wine_run, m_prefix, exe};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
  }

  // Runs vavizi-cli.exe; Windows writes its lines with CR LF, which are compared as LF.
  [[nodiscard]] ChildResult Cli(const std::vector<std::string>& arguments,
                                ChildOptions options = {}) const
  {
    return Run(m_exe, arguments, options);
  }

  [[nodiscard]] ChildResult Run(const std::string& exe, const std::vector<std::string>& arguments,
                                ChildOptions options = {}) const
  {
    // Relative names in the arguments resolve against the test folder unless the caller gives
    // another working folder.
    if (options.working_directory.empty())
      options.working_directory = m_folder;
    ChildResult result = RunChild(Command(exe, arguments), options);
    result.out = WithoutCarriageReturns(result.out);
    result.err = WithoutCarriageReturns(result.err);
    return result;
  }

  static std::string WithoutCarriageReturns(std::string text)
  {
    std::erase(text, '\r');
    return text;
  }

  // Maps the drive `letter` of the prefix to `folder` until the test ends; false when the letter
  // is taken. A mapping left by a run that was killed points nowhere and is taken back.
  bool MapDrive(char letter, const fs::path& folder)
  {
    // Wine maps a drive letter through a symlink named "<letter>:" in the prefix's dosdevices
    // folder.
    const fs::path link = fs::path(m_prefix) / "dosdevices" / (std::string(1, letter) + ":");
    std::error_code error;
    // A symlink whose target no longer exists is removed, so a killed run's leftover does not
    // block the letter.
    if (fs::is_symlink(fs::symlink_status(link)) && !fs::exists(link))
      fs::remove(link, error);
    // symlink_status sees the link itself, so a live mapping to any folder counts as taken.
    if (fs::exists(fs::symlink_status(link)))
      return false;
    fs::create_directory_symlink(folder, link, error);
    if (error)
      return false;
    // Remembered so TearDown removes the mapping, even when the test fails.
    m_drive_links.push_back(link);
    return true;
  }

  std::string m_wine_run;
  std::string m_prefix;
  std::string m_exe;
  fs::path m_folder;
  std::vector<fs::path> m_drive_links;
};

TEST_F(WineCli, JapaneseNamedIsoToKebAndBackIsByteIdentical)
{
  const Bytes iso = MakeIso("ディスク～表.iso");
  Folder("出力");
  const ChildResult to_keb = Cli({"convert", "-d", "出力", "ディスク～表.iso"});
  EXPECT_EQ(to_keb.exit_status, 0) << to_keb.err;
  // The shown path uses "\" although the folder was given plainly. Standard error stays empty
  // because the run has no console.
  EXPECT_EQ(to_keb.out, Done("出力\\ディスク～表.KEB") + "\n");
  EXPECT_EQ(to_keb.err, "") << "no progress and no question without a console";
  EXPECT_EQ(ReadBytes(At("出力/ディスク～表.KEB")), PlainKebOf(iso));

  // "/" in the arguments is taken, and shown as "\".
  Folder("back");
  // The source path is given with "/"; the output line still shows "\".
  const ChildResult to_iso = Cli({"convert", "-y", "-d", "back/", "出力/ディスク～表.KEB"});
  EXPECT_EQ(to_iso.exit_status, 0) << to_iso.err;
  EXPECT_EQ(to_iso.out, Done("back\\ディスク～表.ISO") + "\n");
  EXPECT_EQ(ReadBytes(At("back/ディスク～表.ISO")), iso);
  // Each folder holds only the finished image, with no temporary left.
  EXPECT_EQ(FolderEntries(At("出力")), std::set<std::string>{"ディスク～表.KEB"});
  EXPECT_EQ(FolderEntries(At("back")), std::set<std::string>{"ディスク～表.ISO"});
}

TEST_F(WineCli, DescriptionIsStoredAsCp932AndShownBackByInfo)
{
  MakeIso("disc.iso");
  const std::string text = "説明～テスト ABC ｶﾅ";
  const ChildResult run = Cli({"convert", "-q", "-m", text, "disc.iso"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, Done(".\\disc.KEB") + "\n");
  const Bytes keb = ReadBytes(At("disc.KEB"));
  // Windows' code page 932 and the C library's CP932 agree byte for byte.
  const std::string cp932 = Utf8ToCp932(text);
  // The stored bytes are compared up to and including the byte after the CP932 text, which must be
  // the terminating NUL.
  const std::string stored(keb.begin() + keb::DESCRIPTION_OFFSET,
                           keb.begin() + keb::DESCRIPTION_OFFSET + cp932.size() + 1);
  EXPECT_EQ(stored, cp932 + '\0');

  const ChildResult info = Cli({"info", "disc.KEB"});
  EXPECT_EQ(info.exit_status, 0);
  EXPECT_NE(info.out.find("description:   " + text + "\n"), std::string::npos) << info.out;
}

TEST_F(WineCli, InfoShowsTheLocalTimeOfTheFile)
{
  MakeIso("disc.iso");
  std::tm moment{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 2000-03-05 05:07:09. timegm reads it as
  // UTC.
  moment.tm_year = 100;
  moment.tm_mon = 2;
  moment.tm_mday = 5;
  moment.tm_hour = 5;
  moment.tm_min = 7;
  moment.tm_sec = 9;
  // Both the access and the modification time are set to that moment.
  const timespec times[2] = {{timegm(&moment), 0}, {timegm(&moment), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, At("disc.iso").c_str(), times, 0), 0);
  ChildOptions tokyo;
  tokyo.environment = {"TZ=Asia/Tokyo"};
  // At UTC+9 the Tokyo hour is 05 + 9 = 14. The missing file makes the run exit 1 while disc.iso
  // is still shown.
  const ChildResult info = Cli({"info", "disc.iso", "missing.iso"}, tokyo);
  EXPECT_EQ(info.exit_status, 1);
  EXPECT_NE(info.out.find("disc.iso\n  size:          " + SizeText(fs::file_size(At("disc.iso")))),
            std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("2000-03-05 14:07:08"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("layout 1: 2048-byte sectors"), std::string::npos) << info.out;
  EXPECT_NE(info.err.find("vavizi-cli: missing.iso: "), std::string::npos) << info.err;
}

struct LayoutCase
{
  std::string name;
  // layout is a 1-based index: it picks SECTOR_LAYOUTS[layout - 1], so layout 2 is element 1.
  int layout;  // 2, 3 or 4 as the program numbers them
  std::vector<std::string> flags;
};

void PrintTo(const LayoutCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

class WineCliLayouts : public WineCli, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(WineCliLayouts, GiveTheSamePlainImageAsTheIso)
{
  const Bytes iso = MakeIso("disc.iso");
  WriteBytes(At("disc.img"),
             WrapInLayout(iso, SECTOR_LAYOUTS[static_cast<std::size_t>(GetParam().layout - 1)]));
  std::vector<std::string> arguments{"convert", "-q"};
  arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());
  arguments.push_back("disc.img");
  const ChildResult run = Cli(arguments);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, Done(".\\disc.KEB") + "\n");
  EXPECT_EQ(ReadBytes(At("disc.KEB")), PlainKebOf(iso));
}

// The Mode 2 Form 1 case passes --plain so its output is the plain KEB that PlainKebOf describes.
INSTANTIATE_TEST_SUITE_P(Raw, WineCliLayouts,
                         ::testing::Values(LayoutCase{"Mode2WithoutSync", 2, {}},
                                           LayoutCase{"Mode1", 3, {}},
                                           LayoutCase{"Mode2Form1Plain", 4, {"--plain"}}),
                         [](const auto& test) { return test.param.name; });

const BadSource BAD_SOURCES[] = {
    {"Missing", "ディスク.iso", CannotOpen("ディスク.iso"), bad_source::Missing},
    {"AFolder", "folder.iso", CannotOpen("folder.iso"), bad_source::AFolder},
    {"Empty", "disc.iso", NOT_ISO, bad_source::Empty},
    {"NotACd", "disc.img", NOT_ISO, bad_source::NotACd},
    {"IsoOf2GiB", "disc.iso", TOO_LARGE, bad_source::Sparse2GiB},
    {"IsoPast4GiB", "disc.iso", TOO_LARGE, bad_source::IsoPast4GiB},
    {"KebPast4GiB", "disc.keb", TOO_LARGE, bad_source::KebPast4GiB},
    {"KebWithWrongMagic", "disc.KEB", NOT_KEB, bad_source::WrongMagic},
    {"NoExtension", "disc", NO_EXTENSION, bad_source::Empty},
    {"WrongExtension", "disc.bin", WrongExtension(".BIN"), bad_source::Empty},
};

class WineCliBadSource : public WineCli, public ::testing::WithParamInterface<BadSource>
{
};

TEST_P(WineCliBadSource, GetsItsMessageAndLosesNothing)
{
  const Bytes iso = MakeIso("reference.iso");
  // Each case builds its own bad source from the reference ISO under the file name the case gives.
  GetParam().build(At(GetParam().file), iso);
  Folder("out");
  const ChildResult run = Cli({"convert", "-q", "-y", "-d", "out", GetParam().file});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, GetParam().message + "\n");
  // The destination folder must stay empty: a refused source leaves no file or temporary behind.
  EXPECT_TRUE(FolderEntries(At("out")).empty()) << "something was written";
}

INSTANTIATE_TEST_SUITE_P(Sources, WineCliBadSource, ::testing::ValuesIn(BAD_SOURCES),
                         [](const auto& test) { return test.param.name; });

TEST_F(WineCli, DestinationOnAnotherDriveLetter)
{
  const Bytes iso = MakeIso("disc.iso");
  Folder("drive-v/images");
  // Skips rather than fails when the prefix already uses V:.
  if (!MapDrive('v', At("drive-v")))
    GTEST_SKIP() << "the prefix's drive V: is taken";

  const ChildResult to_root = Cli({"convert", "-q", "-d", "V:\\", "disc.iso"});
  EXPECT_EQ(to_root.exit_status, 0) << to_root.err;
  EXPECT_EQ(to_root.out, Done("V:\\disc.KEB") + "\n");
  EXPECT_EQ(ReadBytes(At("drive-v/disc.KEB")), PlainKebOf(iso));

  // From that drive back to a folder of it, with "/" in the arguments.
  const ChildResult to_iso = Cli({"convert", "-q", "-y", "-d", "v:/images", "V:/disc.KEB"});
  EXPECT_EQ(to_iso.exit_status, 0) << to_iso.err;
  EXPECT_EQ(to_iso.out, Done("v:\\images\\disc.ISO") + "\n");
  EXPECT_EQ(ReadBytes(At("drive-v/images/disc.ISO")), iso);
}

TEST_F(WineCli, PathsPastTheClassicLimitWork)
{
  const Bytes iso = MakeIso("disc.iso");
  // Five folders of 60 characters: about 330 characters below the drive's root.
  std::string deep;
  // Level 0 is 60 'a's; each later level adds "/" and 60 of the next letter. That makes 5 × 60 + 4
  // = 304 characters below the test folder.
  for (int level = 0; level < 5; ++level)
    deep += (level == 0 ? "" : "/") + std::string(60, static_cast<char>('a' + level));
  Folder(deep);
  const ChildResult run = Cli({"convert", "-q", "-d", deep, "disc.iso"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  std::string shown = deep;
  std::replace(shown.begin(), shown.end(), '/', '\\');
  EXPECT_EQ(run.out, Done(shown + "\\disc.KEB") + "\n");
  EXPECT_EQ(ReadBytes(At(deep + "/disc.KEB")), PlainKebOf(iso));
}

TEST_F(WineCli, DestinationThatCannotBeMadeIsReportedWithTheSystemsReason)
{
  MakeIso("disc.iso");
  // A folder already occupies the output's name, so the file cannot be created there. It must be
  // left as a folder, alone in out.
  Folder("out/disc.KEB");
  const ChildResult run = Cli({"convert", "-q", "-y", "-d", "out", "disc.iso"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, CannotOpen("out\\disc.KEB") + "\n");
  EXPECT_NE(run.err.find("vavizi-cli: out\\disc.KEB: "), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_directory(At("out/disc.KEB")));
  EXPECT_EQ(FolderEntries(At("out")), std::set<std::string>{"disc.KEB"});

  // A destination folder that does not exist gives no output line, only a message on standard
  // error, and exit status 1.
  const ChildResult missing = Cli({"convert", "-q", "-d", "missing", "disc.iso"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("vavizi-cli: destination folder missing: "), std::string::npos)
      << missing.err;
}

TEST_F(WineCli, DestinationLinkedToTheSourceIsRefused)
{
  MakeIso("disc.iso");
  Folder("out");
  // out/disc.KEB is the same file as the source. Writing it would destroy the source, so convert
  // must refuse.
  fs::create_hard_link(At("disc.iso"), At("out/disc.KEB"));
  const ChildResult run = Cli({"convert", "-q", "-y", "-d", "out", "disc.iso"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, CannotOpen("out\\disc.KEB") + "\n");
  // The link count stays 2: neither name was removed or replaced.
  EXPECT_EQ(fs::hard_link_count(At("disc.iso")), 2u);
}

struct ExistingCase
{
  std::string name;
  std::vector<std::string> flags;
  bool replaced;
};

void PrintTo(const ExistingCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

class WineCliExistingDestination : public WineCli,
                                   public ::testing::WithParamInterface<ExistingCase>
{
};

TEST_P(WineCliExistingDestination, IsReplacedOnlyAfterYes)
{
  const Bytes iso = MakeIso("disc.iso");
  Folder("out");
  WriteBytes(At("out/disc.KEB"), Bytes{'o', 'l', 'd'});
  std::vector<std::string> arguments{"convert", "-q", "-d", "out"};
  arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());
  arguments.push_back("disc.iso");
  const ChildResult run = Cli(arguments);
  EXPECT_EQ(run.exit_status, GetParam().replaced ? 0 : 1);
  // Without -y or -n and with no console, the answer is no and the run prints ABORTED.
  EXPECT_EQ(run.out, (GetParam().replaced ? Done("out\\disc.KEB") : ABORTED) + "\n");
  const Bytes old{'o', 'l', 'd'};
  EXPECT_EQ(ReadBytes(At("out/disc.KEB")), GetParam().replaced ? PlainKebOf(iso) : old);
  // Only the destination remains in out, whichever way the question is answered.
  EXPECT_EQ(FolderEntries(At("out")), std::set<std::string>{"disc.KEB"});
}

INSTANTIATE_TEST_SUITE_P(Answers, WineCliExistingDestination,
                         ::testing::Values(ExistingCase{"No", {"-n"}, false},
                                           ExistingCase{"NoConsoleAnswersNo", {}, false},
                                           ExistingCase{"Yes", {"-y"}, true}),
                         [](const auto& test) { return test.param.name; });

TEST_F(WineCli, FullDestinationEndsInWriteErrorAndLeavesWhatStoodThere)
{
  const std::string limited = Environment("VAVIZI_WRITE_LIMITED_CLI_EXE");
  // Unlike the Wine variables, this one is required here, so its absence fails instead of
  // skipping.
  ASSERT_FALSE(limited.empty());
  const Bytes iso = MakeIso("disc.iso");
  Folder("out");
  WriteBytes(At("keb.KEB"), PlainKebOf(iso));
  WriteBytes(At("out/disc.KEB"), Bytes{'o', 'l', 'd'});

  for (const std::string source : {"disc.iso", "keb.KEB"})
  {
    // The write-limited build takes a number before the usual arguments. Both an ISO and a KEB
    // source must end in a write error.
    const ChildResult run = Run(limited, {"1000000", "convert", "-q", "-y", "-d", "out", source});
    EXPECT_EQ(run.exit_status, 1) << source << run.err;
    EXPECT_EQ(run.out, WRITE_ERROR + "\n") << source;
  }
  // The old destination survives each failed write untouched.
  EXPECT_EQ(ReadBytes(At("out/disc.KEB")), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(FolderEntries(At("out")), std::set<std::string>{"disc.KEB"})
      << "no temporary left behind";
}

TEST_F(WineCli, DriveTooSmallForTheImageIsRefusedBeforeWriting)
{
  MakeIso("disc.iso");
  const fs::path small = Folder("small");
  // mount needs privileges the test may not have, so a failure skips. The 1 MiB tmpfs is smaller
  // than the few-MB image.
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "a small file system for drive W: cannot be mounted here: "
                 << std::strerror(errno);
  // Detaches the mount when the scope ends, including on an early GTEST_SKIP after it was made.
  struct Unmount
  {
    fs::path target;
    ~Unmount() { umount2(target.c_str(), MNT_DETACH); }
  } unmount{small};
  if (!MapDrive('w', small))
    GTEST_SKIP() << "the prefix's drive W: is taken";

  const ChildResult run = Cli({"convert", "-q", "-d", "W:\\", "disc.iso"});
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_EQ(run.out, NO_SPACE + "\n");
  // The size is refused before writing, so the small drive stays empty.
  EXPECT_TRUE(FolderEntries(small).empty());
}

TEST_F(WineCli, CtrlCDuringARunStopsItBetweenSectors)
{
  // A sparse 1.5 GiB image takes seconds to copy, far longer than the signal takes to arrive.
  MakeIso("big.iso");
  fs::resize_file(At("big.iso"), std::uintmax_t{3} << 29);
  MakeIso("next.iso");
  Folder("out");
  ChildOptions options;
  options.working_directory = m_folder;
  ChildProcess child(Command(m_exe, {"convert", "-d", "out", "big.iso", "next.iso"}), options);

  // The run has begun once its hidden temporary stands in the folder.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Polls every 20 ms for up to 30 s until the first entry appears in out.
  while (FolderEntries(At("out")).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(FolderEntries(At("out")).empty()) << "the run did not start";
  child.Signal(SIGINT);
  ChildResult run = child.Finish();
  std::erase(run.out, '\r');
  // If Wine kills the program at the signal, the program's own handling cannot be tested, so the
  // test skips.
  if (run.signal == SIGINT)
    GTEST_SKIP() << "Wine ended the program at the signal instead of passing Ctrl-C to it";
  // The exit status is 0x3A, the low byte Wine passes on from STATUS_CONTROL_C_EXIT.
  EXPECT_EQ(run.exit_status, CONTROL_C_EXIT_STATUS) << run.err;
  EXPECT_EQ(run.out, ABORTED + "\n");
  EXPECT_NE(run.err.find("1 source(s) not converted"), std::string::npos) << run.err;
  // The temporary of the stopped conversion is removed, and next.iso is never started.
  EXPECT_EQ(FolderEntries(At("out")), std::set<std::string>{}) << "a stopped run leaves nothing";
}

// Wine gives a program whose standard input and error are a terminal a console: the question is
// asked there, read in wide characters, and the progress line is drawn.
TEST_F(WineCli, ConsoleQuestionIsAskedAndAnswered)
{
  MakeIso("disc.iso");
  Folder("out");
  WriteBytes(At("out/disc.KEB"), Bytes{'o', 'l', 'd'});
  ChildOptions terminal;
  terminal.working_directory = m_folder;
  terminal.terminal = true;
  ChildProcess child(Command(m_exe, {"convert", "-d", "out", "disc.iso"}), terminal);
  // The question shows only because the existing out/disc.KEB needs an answer and the terminal
  // gives the program a console.
  ASSERT_TRUE(
      child.WaitForTerminalText(QuestionText(Question::Overwrite), std::chrono::seconds(30)))
      << "no question on the console";
  // The console takes keys as they are typed, once it reads.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // "y" and "\r" are sent separately with pauses, the carriage return acting as Enter on the
  // console.
  child.Type("y");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  child.Type("\r");
  ChildResult run = child.Finish();
  std::erase(run.out, '\r');
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, Done("out\\disc.KEB") + "\n");
  // A console run draws the progress line on standard error, and it reaches 100%.
  EXPECT_NE(run.err.find("(100%) [####"), std::string::npos) << "progress line:\n" << run.err;
  // The three-byte old file was replaced by the image.
  EXPECT_GT(fs::file_size(At("out/disc.KEB")), 3u);
}

// verify in vavizi-cli.exe: the hashes, the checks and the content SHA-1 as Linux gives them, the
// JSON read back, a dat file, and damaged sectors named.
class WineCliVerify : public WineCli
{
protected:
  std::string Sha1Sum(const std::string& name)
  {
    // Returns the digest word of sha1sum's output for a file in the test folder. The exit status
    // is not checked.
    const ChildResult run = RunChild({"/usr/bin/sha1sum", At(name).string()});
    return run.out.substr(0, run.out.find(' '));
  }

  nlohmann::json VerifyJson(const std::vector<std::string>& arguments, int expected_status)
  {
    std::vector<std::string> all{"verify", "--json"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const ChildResult run = Cli(all);
    EXPECT_EQ(run.exit_status, expected_status) << run.err;
    return nlohmann::json::parse(run.out);
  }
};

TEST_F(WineCliVerify, SoundImagesHaveOneContentSha1AndTheirOwnHashes)
{
  const Bytes iso = MakeIso("ディスク.iso");
  WriteBytes(At("raw.img"), MakeRawImage(iso, SectorKind::Mode1));
  WriteBytes(At("xa.img"), MakeRawImage(iso, SectorKind::Form1));
  // Makes ディスク.KEB in the test folder from the Japanese-named ISO.
  ASSERT_EQ(Cli({"convert", "-q", "ディスク.iso"}).exit_status, 0);
  WriteBytes(At("user-data"), Slice(iso, SYSTEM_AREA));

  const nlohmann::json report =
      VerifyJson({"ディスク.iso", "raw.img", "xa.img", "sub/../ディスク.KEB"}, 0);
  ASSERT_EQ(report.size(), 4U);
  const std::vector<std::string> kinds = {"iso-2048", "image-2352-mode1", "image-2352-xa",
                                          "keb-plain"};
  const std::vector<std::string> names = {"ディスク.iso", "raw.img", "xa.img", "ディスク.KEB"};
  for (std::size_t i = 0; i < kinds.size(); ++i)
  {
    EXPECT_EQ(report[i]["kind"], kinds[i]);
    EXPECT_EQ(report[i]["verdict"], "good");
    EXPECT_EQ(report[i]["errors"], nlohmann::json::array());
    EXPECT_EQ(report[i]["content_sha1"], Sha1Sum("user-data")) << kinds[i];
    EXPECT_EQ(report[i]["sha1"], Sha1Sum(names[i])) << kinds[i];
  }
  // The file is reported as given, with "/" shown as "\" and the ".." left in place.
  EXPECT_EQ(report[3]["file"], "sub\\..\\ディスク.KEB");

  const ChildResult text = Cli({"verify", "raw.img"});
  EXPECT_EQ(text.exit_status, 0) << text.err;
  EXPECT_NE(text.out.find("  sector checks: every sector passes\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("  sha1:          " + Sha1Sum("raw.img") + "\n"), std::string::npos);
  EXPECT_NE(text.out.find("  verdict:       good\n"), std::string::npos) << text.out;
}

TEST_F(WineCliVerify, DamagedSectorsAreNamedAndTheDatFileMatches)
{
  const Bytes iso = MakeIso("disc.iso");
  Bytes raw = MakeRawImage(iso, SectorKind::Mode1);
  // Byte 700 of sector 30 lies in its user data, so the EDC and both ECCs fail.
  raw.at(30 * 2352 + 700) ^= 0x01;
  // Byte 13 of sector 31 is in its header's MSF address. That fails the address check, and the EDC
  // and ECCs fail with it because they cover the header. Sector 30 is frame 180, which is 2 s 30
  // f: 00:02:30.
  raw.at(31 * 2352 + 13) ^= 0x10;
  WriteBytes(At("damaged.img"), raw);
  const std::string dat =
      "<?xml version=\"1.0\"?>\n<datafile><game name=\"Disc &amp; Co\">"
      "<rom name=\"disc.iso\" size=\"" +
      std::to_string(iso.size()) + "\" sha1=\"" + Sha1Sum("disc.iso") + "\"/></game></datafile>\n";
  WriteBytes(At("set.dat"), Bytes(dat.begin(), dat.end()));

  // The dat file applies to both files. damaged.img matches no entry and is damaged, so the run
  // exits 1.
  const nlohmann::json report = VerifyJson({"--dat", "set.dat", "disc.iso", "damaged.img"}, 1);
  EXPECT_EQ(report[0]["dat"],
            (nlohmann::json{{"game", "Disc & Co"}, {"rom", "disc.iso"}, {"name_matches", true}}));
  EXPECT_EQ(report[0]["verdict"], "good");
  EXPECT_TRUE(report[1]["dat"].is_null());
  EXPECT_EQ(report[1]["verdict"], "damaged");
  const nlohmann::json errors = nlohmann::json::array(
      {{{"sector", 30}, {"msf", "00:02:30"}, {"checks", {"edc", "ecc-p", "ecc-q"}}},
       {{"sector", 31}, {"msf", "00:02:31"}, {"checks", {"address", "edc", "ecc-p", "ecc-q"}}}});
  EXPECT_EQ(report[1]["errors"], errors);

  const ChildResult text = Cli({"verify", "damaged.img"});
  EXPECT_EQ(text.exit_status, 1);
  EXPECT_NE(text.out.find("    sector 30 (00:02:30): edc, ecc-p, ecc-q\n"), std::string::npos)
      << text.out;

  // The ISO given as the dat file is not XML, which is a usage error with exit status 64.
  const ChildResult broken = Cli({"verify", "--dat", "disc.iso", "disc.iso"});
  EXPECT_EQ(broken.exit_status, 64);
  EXPECT_NE(broken.err.find("not well-formed XML"), std::string::npos) << broken.err;
}

TEST_F(WineCli, UsageVersionAndExitStatus)
{
  MakeIso("a.iso");
  // An unknown option gives exit status 64 and usage text on standard error, and nothing is
  // converted.
  const ChildResult usage = Cli({"convert", "-q", "--bogus", "a.iso"});
  EXPECT_EQ(usage.exit_status, 64);
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err.find("usage:"), std::string::npos) << usage.err;

  const ChildResult version = Cli({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, std::string("vavizi-cli ") + VERSION_TEXT + "\n");

  Folder("out");
  // One failed source makes the run exit 1 while the other is still converted. The lines follow
  // the order of the arguments.
  const ChildResult one_fails = Cli({"convert", "-q", "-d", "out", "a.iso", "missing.iso"});
  EXPECT_EQ(one_fails.exit_status, 1);
  EXPECT_EQ(one_fails.out, Done("out\\a.KEB") + "\n" + CannotOpen("missing.iso") + "\n");
}

}  // namespace
}  // namespace vavizi::testing
