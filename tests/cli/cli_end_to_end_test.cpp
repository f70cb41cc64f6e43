// vavizi-cli end to end: the built program run on real images in a folder of each test's own,
// checked by its output line, its exit status and the bytes it leaves on disk.
#include "bad_sources.h"
#include "child_process.h"
#include "cli_test_folder.h"
#include "version.h"

#include "core/file_info.h"
#include "core/keb_format.h"
#include "core/messages.h"
#include "core/question.h"
#include "core/text_format.h"
#include "platform/system_cp932.h"
#include "support/image_builder.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vavizi::testing
{
namespace
{

namespace fs = std::filesystem;

// A raw CD sector: the size of every sector in the raw layouts and in a raw KEB image.
constexpr std::size_t RAW = 2352;

// The text's bytes and the zero byte that ends it in the header.
Bytes Terminated(const std::string& text)
{
  // The descriptions in the header end in a zero byte, which the checks compare as well.
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// What a file looks like, to tell that a failed run left it alone.
struct Snapshot
{
  bool exists = false;
  std::uintmax_t size = 0;
  std::int64_t modified_ns = 0;
  // Left empty for files of 16 MiB or more, such as the sparse 2 GiB sources; those compare by
  // existence, size and modification time only.
  Bytes content;  // only for files small enough to compare byte for byte
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// lstat describes a symbolic link itself rather than its target, so a link that is replaced or
// followed shows up as a change.
Snapshot Take(const fs::path& path)
{
  struct stat status
  {
  };
  Snapshot snapshot;
  if (lstat(path.c_str(), &status) != 0)
  {
    return snapshot;
  }
  snapshot.exists = true;
  snapshot.size = static_cast<std::uintmax_t>(status.st_size);
  snapshot.modified_ns = status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec;
  if (S_ISREG(status.st_mode) && status.st_size < (16 << 20))
  {
    snapshot.content = ReadBytes(path);
  }
  return snapshot;
}

class CliEndToEnd : public CliTestFolder
{
protected:
  // An ISO 9660 image by genisoimage of files of varied sizes, a few MB in all.
  fs::path MakeIso(const std::string& name = "disc.iso")
  {
    // The content files are written once per test. Later calls reuse them, so a.iso and b.iso are
    // built from the same files. The sizes cover an empty file, one byte, exactly one sector, one
    // byte past a sector, and a multi-sector file.
    if (m_content.empty())
    {
      m_content = {
          {"EMPTY.TXT", {}},
          {"ONE.TXT", Bytes{'x'}},
          {"SECTOR.BIN", RandomBytes(DATA, 1)},
          {"ODD.BIN", RandomBytes(DATA + 1, 2)},
          {"BIG.BIN", RandomBytes(3'000'000, 3)},
      };
      const fs::path content = Folder("content");
      for (const auto& [file, bytes] : m_content)
      {
        WriteBytes(content / file, bytes);
      }
    }
    const ChildResult made = RunChild(
        {GENISOIMAGE_PROGRAM, "-quiet", "-V", "VAVIZI", "-o", At(name).string(), At("content")});
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return At(name);
  }

  fs::path MakeLayout(const std::string& layout, const fs::path& iso, const std::string& name)
  {
    // make_cd_image rewrites the ISO in the named layout, such as mode1 or mode2form1.
    const ChildResult made = RunChild({MAKE_CD_IMAGE_PROGRAM, layout, iso.string(), At(name)});
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return At(name);
  }

  // A plain KEB image of the test ISO, made by the program itself.
  fs::path MakeKeb(const std::string& folder_name)
  {
    // The ISO stays at disc.iso, so tests can also use it as a source.
    const fs::path iso = MakeIso();
    const fs::path folder = Folder(folder_name);
    const ChildResult made = Cli({"convert", "-q", "-d", folder_name, "disc.iso"});
    EXPECT_EQ(made.exit_status, 0) << made.out;
    return folder / "disc.KEB";
  }

  std::map<std::string, Bytes> m_content;
};

TEST_F(CliEndToEnd, IsoToKebAndBackIsByteIdenticalAndReadable)
{
  const Bytes iso = ReadBytes(MakeIso());
  Folder("keb");
  const ChildResult to_keb = Cli({"convert", "-d", "keb", "disc.iso"});
  EXPECT_EQ(to_keb.exit_status, 0);
  EXPECT_EQ(to_keb.out, Done("keb/disc.KEB") + "\n");
  // Without a terminal, the program draws no progress and asks nothing.
  EXPECT_EQ(to_keb.err, "") << "no progress and no question without a terminal";

  const Bytes keb = ReadBytes(At("keb/disc.KEB"));
  // The KEB image drops the system area and adds its header: its size is HEADER_SIZE + N -
  // SYSTEM_AREA for an ISO of N bytes.
  ASSERT_EQ(keb.size(), keb::HEADER_SIZE + iso.size() - SYSTEM_AREA);
  EXPECT_EQ(keb[keb::KIND_OFFSET], keb::KIND_PLAIN);
  EXPECT_EQ(keb[keb::SYSTEM_AREA_OFFSET], keb::SYSTEM_AREA_FLAG);
  // The header records the whole ISO's size, system area included.
  EXPECT_EQ(keb::LoadU32(keb, keb::IMAGE_SIZE_OFFSET), iso.size());
  const std::string description = Utf8ToCp932(text::DEFAULT_DESCRIPTION);
  // The default description is stored in CP932 and ends in a zero byte.
  EXPECT_EQ(Slice(keb, keb::DESCRIPTION_OFFSET, description.size() + 1), Terminated(description));
  EXPECT_EQ(Slice(keb, keb::HEADER_SIZE), Slice(iso, SYSTEM_AREA));

  Folder("back");
  // -y answers the question asked before converting a KEB image back. With the trailing slash,
  // "back/" still yields "back/disc.ISO" with a single slash.
  const ChildResult to_iso = Cli({"convert", "-y", "-d", "back/", "keb/disc.KEB"});
  EXPECT_EQ(to_iso.exit_status, 0);
  EXPECT_EQ(to_iso.out, Done("back/disc.ISO") + "\n");
  // The round trip must restore the ISO byte for byte, system area included.
  EXPECT_EQ(ReadBytes(At("back/disc.ISO")), iso);

  for (const auto& [name, bytes] : m_content)
  {
    const ChildResult extracted =
        RunChild({ISOINFO_PROGRAM, "-i", At("back/disc.ISO"), "-x", "/" + name + ";1"});
    EXPECT_EQ(extracted.exit_status, 0) << name;
    EXPECT_EQ(extracted.out, std::string(bytes.begin(), bytes.end())) << name;
  }
}

TEST_F(CliEndToEnd, SourceWithoutFolderConvertsBesideItself)
{
  MakeIso();
  const ChildResult run = Cli({"convert", "disc.iso"});
  EXPECT_EQ(run.exit_status, 0);
  // Without -d, the destination is shown with a "./" prefix.
  EXPECT_EQ(run.out, Done("./disc.KEB") + "\n");
  EXPECT_TRUE(fs::exists(At("disc.KEB")));
}

TEST_F(CliEndToEnd, DescriptionIsStoredAsCp932AndShownBackByInfo)
{
  MakeIso();
  const std::string text = "説明～テスト ABC";
  const ChildResult run = Cli({"convert", "-q", "-m", text, "disc.iso"});
  ASSERT_EQ(run.exit_status, 0) << run.out;
  const Bytes keb = ReadBytes(At("disc.KEB"));
  // The expected bytes come from the same conversion the program uses, so the check covers storage
  // and not the mapping itself.
  const std::string cp932 = Utf8ToCp932(text);
  EXPECT_EQ(Slice(keb, keb::DESCRIPTION_OFFSET, cp932.size() + 1), Terminated(cp932));

  const ChildResult info = Cli({"info", "disc.KEB"});
  EXPECT_EQ(info.exit_status, 0);
  EXPECT_NE(info.out.find(text), std::string::npos) << info.out;
}

struct LayoutCase
{
  std::string name;
  std::string layout;  // make_cd_image's name for it
  std::vector<std::string> flags;
};

void PrintTo(const LayoutCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

class CliLayouts : public CliEndToEnd, public ::testing::WithParamInterface<LayoutCase>
{
};

// Every layout of the same ISO must give the KEB image that the ISO itself gives.
TEST_P(CliLayouts, GiveTheSamePlainImageAsTheIso)
{
  const fs::path iso = MakeIso();
  Folder("reference");
  ASSERT_EQ(Cli({"convert", "-q", "-d", "reference", "disc.iso"}).exit_status, 0);
  MakeLayout(GetParam().layout, iso, "disc.img");

  Folder("out");
  std::vector<std::string> arguments{"convert", "-d", "out"};
  arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());
  arguments.push_back("disc.img");
  const ChildResult run = Cli(arguments);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, Done("out/disc.KEB") + "\n");
  EXPECT_EQ(ReadBytes(At("out/disc.KEB")), ReadBytes(At("reference/disc.KEB")));
}

// Mode2Form1WithoutTerminalAnswersNo gives no flag: the raw question goes unanswered, counts as
// No, and the image is converted plain.
INSTANTIATE_TEST_SUITE_P(
    Raw, CliLayouts,
    ::testing::Values(LayoutCase{"Mode1", "mode1", {}},
                      LayoutCase{"Mode2Form1Plain", "mode2form1", {"--plain"}},
                      LayoutCase{"Mode2Form1WithoutTerminalAnswersNo", "mode2form1", {}},
                      LayoutCase{"Mode2WithoutSync", "mode2", {}}),
    [](const auto& test) { return test.param.name; });

TEST_F(CliEndToEnd, RawImageKeepsEveryRawSectorAndIsNotConvertedBack)
{
  const fs::path iso = MakeIso();
  const Bytes image = ReadBytes(MakeLayout("mode2form1", iso, "disc.img"));
  // The layout has only whole raw sectors, so this division is exact.
  const std::size_t sectors = image.size() / RAW;
  Folder("out");
  const ChildResult run = Cli({"convert", "-q", "--raw", "-d", "out", "disc.img"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, Done("out/disc.KEB") + "\n");

  const Bytes keb = ReadBytes(At("out/disc.KEB"));
  // The raw KEB image keeps every sector from 16 on, after the system area, at full size. With
  // 1000 sectors the file is RAW_DATA_OFFSET + 984 × 2352 bytes, while the count field still says
  // 1000.
  ASSERT_EQ(keb.size(), keb::RAW_DATA_OFFSET + (sectors - 16) * RAW);
  EXPECT_EQ(keb[keb::KIND_OFFSET], keb::KIND_RAW);
  EXPECT_EQ(keb::LoadU32(keb, keb::SECTOR_COUNT_OFFSET), sectors);
  EXPECT_EQ(Slice(keb, keb::RAW_DATA_OFFSET), Slice(image, 16 * RAW));

  Folder("back");
  const ChildResult back = Cli({"convert", "-q", "-y", "-d", "back", "out/disc.KEB"});
  // A raw KEB image cannot be turned back into an ISO: the run fails with NOT_UNCOMPRESSED and
  // writes nothing.
  EXPECT_EQ(back.exit_status, 1);
  EXPECT_EQ(back.out, NOT_UNCOMPRESSED + "\n");
  EXPECT_TRUE(FolderEntries(At("back")).empty());
}

// The extension picks the checks, and lower-case ".keb" counts as KEB. KebOf2GiB holds ISO bytes
// yet gets TOO_LARGE, so the size check comes before the magic check. NoExtension and
// WrongExtension are empty files, so their names alone decide, and the extension is shown
// upper-cased.
const BadSource BAD_SOURCES[] = {
    {"Missing", "disc.iso", CannotOpen("disc.iso"), bad_source::Missing},
    {"Empty", "disc.iso", NOT_ISO, bad_source::Empty},
    {"Truncated", "disc.iso", NOT_ISO, bad_source::Truncated},
    {"NotACd", "disc.img", NOT_ISO, bad_source::NotACd},
    {"IsoOf2GiB", "disc.iso", TOO_LARGE, bad_source::Sparse2GiB},
    {"KebOf2GiB", "disc.keb", TOO_LARGE, bad_source::Sparse2GiB},
    {"IsoPast4GiB", "disc.iso", TOO_LARGE, bad_source::IsoPast4GiB},
    {"KebPast4GiB", "disc.keb", TOO_LARGE, bad_source::KebPast4GiB},
    {"KebWithWrongMagic", "disc.KEB", NOT_KEB, bad_source::WrongMagic},
    {"KebTooShortForMagic", "disc.KEB", NOT_KEB, bad_source::ShortKeb},
    {"KebOfUnknownKind", "disc.KEB", NOT_UNCOMPRESSED, bad_source::UnknownKind},
    {"NoExtension", "disc", NO_EXTENSION, bad_source::Empty},
    {"WrongExtension", "disc.bin", WrongExtension(".BIN"), bad_source::Empty},
};

class CliBadSource : public CliEndToEnd, public ::testing::WithParamInterface<BadSource>
{
};

TEST_P(CliBadSource, GetsItsMessageAndLosesNothing)
{
  const fs::path source = At(GetParam().file);
  // The reference ISO gets another name, so the bad source can take disc.iso's name.
  GetParam().build(source, ReadBytes(MakeIso("reference.iso")));
  const Snapshot before = Take(source);
  Folder("out");

  const ChildResult run = Cli({"convert", "-q", "-y", "-d", "out", GetParam().file});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, GetParam().message + "\n");
  // A missing source must stay missing; an existing one keeps its size, time and bytes.
  EXPECT_TRUE(Take(source) == before) << "the source changed";
  EXPECT_TRUE(FolderEntries(At("out")).empty()) << "something was written";
}

INSTANTIATE_TEST_SUITE_P(Sources, CliBadSource, ::testing::ValuesIn(BAD_SOURCES),
                         [](const auto& test) { return test.param.name; });

TEST_F(CliEndToEnd, DestinationFolderMustBeAnExistingFolder)
{
  MakeIso();
  WriteBytes(At("plain-file"), Bytes{1, 2, 3});
  // The folder's modification time changes when an entry is added or removed, which shows whether
  // a failed run created anything.
  const Snapshot folder_before = Take(m_folder);

  const ChildResult missing = Cli({"convert", "-y", "-d", "missing", "disc.iso"});
  // A bad destination folder is reported on standard error, and no line for the source is printed.
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("missing"), std::string::npos) << missing.err;

  const ChildResult file = Cli({"convert", "-y", "-d", "plain-file", "disc.iso"});
  EXPECT_EQ(file.exit_status, 1);
  EXPECT_EQ(file.out, "");
  EXPECT_NE(file.err.find("is not a folder"), std::string::npos) << file.err;

  // A path that passes through a file fails too, and creates nothing.
  const ChildResult below_file = Cli({"convert", "-y", "-d", "plain-file/sub", "disc.iso"});
  EXPECT_EQ(below_file.exit_status, 1);
  EXPECT_EQ(below_file.out, "");

  EXPECT_FALSE(fs::exists(At("missing")));
  EXPECT_EQ(ReadBytes(At("plain-file")), (Bytes{1, 2, 3}));
  EXPECT_EQ(Take(m_folder).modified_ns, folder_before.modified_ns) << "a file was created";
}

// A destination the system refuses to create, in both directions: a folder stands in its place.
TEST_F(CliEndToEnd, DestinationThatCannotBeCreatedIsReported)
{
  // A folder in the place of each output name makes opening it for writing fail; the same folders
  // serve both directions.
  const fs::path keb = MakeKeb("k");
  fs::create_directories(At("out/disc.KEB"));
  fs::create_directories(At("out/disc.ISO"));
  const Snapshot source_before = Take(keb);

  const ChildResult to_keb = Cli({"convert", "-q", "-y", "-d", "out", "disc.iso"});
  EXPECT_EQ(to_keb.exit_status, 1);
  EXPECT_EQ(to_keb.out, CannotOpen("out/disc.KEB") + "\n");

  const ChildResult to_iso = Cli({"convert", "-q", "-y", "-d", "out", "k/disc.KEB"});
  EXPECT_EQ(to_iso.exit_status, 1);
  EXPECT_EQ(to_iso.out, CannotOpen("out/disc.ISO") + "\n");
  EXPECT_TRUE(Take(keb) == source_before);
  EXPECT_TRUE(fs::is_directory(At("out/disc.KEB")));
  EXPECT_TRUE(fs::is_directory(At("out/disc.ISO")));
}

// The disk fills in the middle of a run: of unchanged bytes, of a KEB image's blocks, and of the
// user data written from inside raw sectors.
TEST_F(CliEndToEnd, FullDiskEndsInWriteError)
{
  // MakeKeb also leaves disc.iso, which the mode1 layout is built from.
  const fs::path keb = MakeKeb("k");
  MakeLayout("mode1", At("disc.iso"), "raw.img");
  Folder("out");
  ChildOptions limited;
  // 1 << 20 is 1 MiB, below the size of every output from the few-MB ISO, so each run hits the
  // limit partway through. A signal of 0 shows the program reported the failed write instead of
  // being ended by SIGXFSZ.
  limited.file_size_limit = 1 << 20;

  for (const std::string source : {"disc.iso", "k/disc.KEB", "raw.img"})
  {
    const Snapshot before = Take(At(source));
    const ChildResult run = Cli({"convert", "-q", "-y", "-d", "out", source}, limited);
    EXPECT_EQ(run.signal, 0) << source << ": killed instead of reporting";
    EXPECT_EQ(run.exit_status, 1) << source;
    EXPECT_EQ(run.out, WRITE_ERROR + "\n") << source;
    EXPECT_TRUE(Take(At(source)) == before) << source;
  }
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

class CliExistingDestination : public CliEndToEnd,
                               public ::testing::WithParamInterface<ExistingCase>
{
};

TEST_P(CliExistingDestination, IsReplacedOnlyAfterYes)
{
  const Bytes iso = ReadBytes(MakeIso());
  Folder("out");
  WriteBytes(At("out/disc.KEB"), Bytes{'o', 'l', 'd'});
  const Snapshot before = Take(At("out/disc.KEB"));

  std::vector<std::string> arguments{"convert", "-q", "-d", "out"};
  arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());
  arguments.push_back("disc.iso");
  const ChildResult run = Cli(arguments);
  if (GetParam().replaced)
  {
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, Done("out/disc.KEB") + "\n");
    EXPECT_EQ(ReadBytes(At("out/disc.KEB")).size(), keb::HEADER_SIZE + iso.size() - SYSTEM_AREA);
  }
  else
  {
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, ABORTED + "\n");
    EXPECT_TRUE(Take(At("out/disc.KEB")) == before);
  }
}

// NoTerminalAnswersNo passes no answer, and standard input at end of file counts as No.
INSTANTIATE_TEST_SUITE_P(Answers, CliExistingDestination,
                         ::testing::Values(ExistingCase{"No", {"-n"}, false},
                                           ExistingCase{"NoTerminalAnswersNo", {}, false},
                                           ExistingCase{"Yes", {"-y"}, true}),
                         [](const auto& test) { return test.param.name; });

struct QuestionCase
{
  std::string name;
  std::string
      source;  // "keb", "boot.iso" (data in the system area) or "boot-xa.img" (the same, raw)
  std::vector<std::string> flags;
  std::string destination;           // empty when the answers stop the run
  std::optional<std::uint8_t> kind;  // the KEB kind written, for the CD-image direction
};

void PrintTo(const QuestionCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

class CliQuestions : public CliEndToEnd, public ::testing::WithParamInterface<QuestionCase>
{
};

// Each flag answers its own questions and no other; a question left unanswered without a terminal
// is a No.
TEST_P(CliQuestions, AreAnsweredByTheirOwnFlags)
{
  // genisoimage -G puts ODD.BIN into the system area, which is what raises the system-area
  // question.
  std::string source = "boot.iso";
  if (GetParam().source == "keb")
  {
    source = MakeKeb("k").string();
  }
  else
  {
    MakeIso();
    const ChildResult made = RunChild({GENISOIMAGE_PROGRAM, "-quiet", "-G", At("content/ODD.BIN"),
                                       "-o", At("boot.iso"), At("content")});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    if (GetParam().source == "boot-xa.img")
    {
      source = MakeLayout("mode2form1", At("boot.iso"), "boot-xa.img").string();
    }
  }
  Folder("out");
  std::vector<std::string> arguments{"convert", "-q", "-d", "out"};
  arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());
  arguments.push_back(source);
  const ChildResult run = Cli(arguments);

  if (GetParam().destination.empty())
  {
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, ABORTED + "\n");
    EXPECT_TRUE(FolderEntries(At("out")).empty());
    return;
  }
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, Done(GetParam().destination) + "\n");
  if (GetParam().kind)
  {
    EXPECT_EQ(ReadBytes(At(GetParam().destination)).at(keb::KIND_OFFSET), *GetParam().kind);
  }
}

// -y answers the start and system-area questions but not the raw question, so RawNotAnsweredByYes
// gets a plain image and only --raw with -y gives KIND_RAW; --raw alone answers only the raw
// question.
INSTANTIATE_TEST_SUITE_P(
    Flags, CliQuestions,
    ::testing::Values(
        QuestionCase{"StartYes", "keb", {"-y"}, "out/disc.ISO", std::nullopt},
        QuestionCase{"StartNo", "keb", {"-n"}, "", std::nullopt},
        QuestionCase{"StartNotAnsweredByRaw", "keb", {"--raw"}, "", std::nullopt},
        QuestionCase{"SystemAreaYes", "boot.iso", {"-y"}, "out/boot.KEB", keb::KIND_PLAIN},
        QuestionCase{"SystemAreaNo", "boot.iso", {"-n"}, "", std::nullopt},
        QuestionCase{"SystemAreaUnanswered", "boot.iso", {}, "", std::nullopt},
        QuestionCase{"SystemAreaNotAnsweredByRaw", "boot-xa.img", {"--raw"}, "", std::nullopt},
        QuestionCase{
            "RawNotAnsweredByYes", "boot-xa.img", {"-y"}, "out/boot-xa.KEB", keb::KIND_PLAIN},
        QuestionCase{
            "RawAndYes", "boot-xa.img", {"--raw", "-y"}, "out/boot-xa.KEB", keb::KIND_RAW}),
    [](const auto& test) { return test.param.name; });

TEST_F(CliEndToEnd, DestinationLinkedToTheSourceIsRefused)
{
  const fs::path keb = MakeKeb("k");
  Folder("out");
  // Each destination name is a link to the other direction's source. Writing through it would
  // overwrite the source, so the program must refuse and leave the link in place.
  fs::create_symlink(At("disc.iso"), At("out/disc.KEB"));
  fs::create_symlink(keb, At("out/disc.ISO"));

  for (const auto& [source, destination] :
       {std::pair<std::string, std::string>{"disc.iso", "out/disc.KEB"},
        std::pair<std::string, std::string>{"k/disc.KEB", "out/disc.ISO"}})
  {
    const Snapshot before = Take(At(source));
    const ChildResult run = Cli({"convert", "-q", "-y", "-d", "out", source});
    EXPECT_EQ(run.exit_status, 1) << source;
    EXPECT_EQ(run.out, CannotOpen(destination) + "\n") << source;
    EXPECT_TRUE(Take(At(source)) == before) << source;
    EXPECT_TRUE(fs::is_symlink(At(destination))) << destination;
  }
}

TEST_F(CliEndToEnd, ExitStatusTellsWhetherEverySourceSucceeded)
{
  MakeIso("a.iso");
  MakeIso("b.iso");
  Folder("out");

  const ChildResult all = Cli({"convert", "-q", "-d", "out", "a.iso", "b.iso"});
  EXPECT_EQ(all.exit_status, 0);
  EXPECT_EQ(all.out, Done("out/a.KEB") + "\n" + Done("out/b.KEB") + "\n");

  const ChildResult one_fails =
      Cli({"convert", "-q", "-y", "-d", "out", "a.iso", "missing.iso", "b.iso"});
  EXPECT_EQ(one_fails.exit_status, 1);
  // A failed source does not stop the sources after it, and any failure makes the exit status 1.
  EXPECT_EQ(one_fails.out,
            Done("out/a.KEB") + "\n" + CannotOpen("missing.iso") + "\n" + Done("out/b.KEB") + "\n");

  const ChildResult usage = Cli({"convert", "-q", "--bogus", "a.iso"});
  // A usage error exits with 64, writes only to standard error, and converts nothing.
  EXPECT_EQ(usage.exit_status, 64);
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err.find("usage:"), std::string::npos) << usage.err;

  const ChildResult help = Cli({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("usage:"), std::string::npos);

  const ChildResult version = Cli({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, std::string("vavizi-cli ") + VERSION_TEXT + "\n");
}

TEST_F(CliEndToEnd, InfoShowsFileFactsLayoutAndKebHeader)
{
  const fs::path iso = MakeIso();
  MakeLayout("mode1", iso, "disc.img");
  const fs::path keb = MakeKeb("k");
  std::tm moment{};
  moment.tm_year = 100;
  moment.tm_mon = 2;
  moment.tm_mday = 5;
  moment.tm_hour = 14;
  moment.tm_min = 7;
  moment.tm_sec = 9;
  // The time is set through timegm and TZ=UTC is given to the child, so the time shown does not
  // depend on the machine's zone.
  const timespec times[2] = {{timegm(&moment), 0}, {timegm(&moment), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, iso.c_str(), times, 0), 0);

  ChildOptions utc;
  utc.environment = {"TZ=UTC"};
  // A missing file in the middle is reported on standard error, the others are still shown, and
  // the exit status is 1.
  const ChildResult info = Cli({"info", "disc.iso", "missing.iso", "disc.img", "k/disc.KEB"}, utc);
  EXPECT_EQ(info.exit_status, 1);
  EXPECT_NE(info.err.find("missing.iso"), std::string::npos) << info.err;

  const auto has = [&](const std::string& text) {
    EXPECT_NE(info.out.find(text), std::string::npos) << text << " in\n" << info.out;
  };
  has(SizeText(fs::file_size(iso)));
  has("2000-03-05 14:07:08");
  has("layout 1: 2048-byte sectors");
  has("layout 3: 2352-byte sectors, user data at byte 16");
  has("2352Byte/ｾｸﾀ");
  has("k/disc.KEB\n");
  has("0 (plain image)");
  has("0x80");
  has(text::DEFAULT_DESCRIPTION);
  has("data offset:   512");
  // The missing file must not appear in the standard output report.
  EXPECT_EQ(info.out.find("missing.iso"), std::string::npos) << "reported as if it existed";
}

TEST_F(CliEndToEnd, TerminalQuestionIsAskedAndAnswered)
{
  MakeIso();
  Folder("out");
  WriteBytes(At("out/disc.KEB"), Bytes{'o', 'l', 'd'});
  ChildOptions terminal;
  terminal.working_directory = m_folder;
  terminal.terminal = true;

  ChildProcess child({VAVIZI_CLI_PROGRAM, "convert", "-d", "out", "disc.iso"}, terminal);
  // The run stops at the overwrite prompt, because out/disc.KEB already exists and no answer was
  // given.
  ASSERT_TRUE(child.WaitForTerminalText(std::string(QuestionText(Question::Overwrite)) + " [y/N] ",
                                        std::chrono::seconds(20)));
  child.Type("y\n");
  const ChildResult run = child.Finish();
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, Done("out/disc.KEB") + "\n");
  // On a terminal, progress is redrawn in place, each update starting with a carriage return.
  EXPECT_NE(run.err.find("\r(100%) [####"), std::string::npos) << "progress line:\n" << run.err;
  EXPECT_GT(fs::file_size(At("out/disc.KEB")), 3u);
}

TEST_F(CliEndToEnd, QuietDrawsNoProgressOnATerminal)
{
  MakeIso();
  ChildOptions terminal;
  terminal.terminal = true;
  const ChildResult run = Cli({"convert", "-q", "disc.iso"}, terminal);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err.find("%)"), std::string::npos) << run.err;
}

TEST_F(CliEndToEnd, CtrlCAtAQuestionAnswersNoAndStartsNoFurtherSource)
{
  MakeIso("a.iso");
  MakeIso("b.iso");
  Folder("out");
  WriteBytes(At("out/a.KEB"), Bytes{'o', 'l', 'd'});
  const Snapshot before = Take(At("out/a.KEB"));
  ChildOptions terminal;
  terminal.working_directory = m_folder;
  terminal.terminal = true;

  ChildProcess child({VAVIZI_CLI_PROGRAM, "convert", "-d", "out", "a.iso", "b.iso"}, terminal);
  ASSERT_TRUE(child.WaitForTerminalText("[y/N] ", std::chrono::seconds(20)));
  // SIGINT arrives while the program waits for an answer.
  child.Signal(SIGINT);
  const ChildResult run = child.Finish();
  EXPECT_EQ(run.signal, SIGINT) << "ended as Ctrl-C ends a program, so that a shell loop stops";
  EXPECT_EQ(run.out, ABORTED + "\n");
  EXPECT_TRUE(Take(At("out/a.KEB")) == before);
  // b.iso is never started.
  EXPECT_FALSE(fs::exists(At("out/b.KEB")));
  EXPECT_NE(run.err.find("1 source(s) not converted"), std::string::npos) << run.err;
}

// The first Ctrl-C is noticed between two sectors; a program that does not get there (its disk has
// stopped answering) is ended by the second at once, by SIGINT, leaving nothing and printing
// nothing.
TEST_F(CliEndToEnd, CtrlCTwiceEndsARunThatDoesNotAnswer)
{
  MakeIso();
  Folder("out");
  ChildOptions hung;
  hung.working_directory = m_folder;
  // The library comes before the sanitizers' runtime, which must be told to allow that.
  const char* asan_options = std::getenv("ASAN_OPTIONS");
  // The preloaded library makes the disk stop answering and prints "hung disk:". The user's
  // ASAN_OPTIONS are kept, with the link-order check turned off.
  hung.environment = {std::string("LD_PRELOAD=") + HUNG_DISK_LIBRARY,
                      std::string("ASAN_OPTIONS=") + (asan_options ? asan_options : "") +
                          ":verify_asan_link_order=0"};

  ChildProcess child({VAVIZI_CLI_PROGRAM, "convert", "-y", "-d", "out", "disc.iso"}, hung);
  ASSERT_TRUE(child.WaitForTerminalText("hung disk:", std::chrono::seconds(20)));
  child.Signal(SIGINT);
  // A moment for a program that would end at the first.
  ::poll(nullptr, 0, 300);
  EXPECT_FALSE(child.HasEnded()) << "ended by the first Ctrl-C although it could not answer";
  child.Signal(SIGINT);
  const ChildResult run = child.Finish(std::chrono::seconds(10));
  EXPECT_FALSE(run.timed_out) << "the second Ctrl-C did not end it";
  EXPECT_EQ(run.signal, SIGINT) << "exit status " << run.exit_status;
  EXPECT_EQ(run.out, "");
  // Standard output is also empty: the second Ctrl-C ends the program before it prints ABORTED.
  EXPECT_EQ(FolderEntries(At("out")), std::set<std::string>{}) << "a stopped run leaves nothing";
}

// How Ctrl-C reaches a run: as SIGINT sent to the program, or typed at the terminal while a shell
// loop over images runs it, when it goes to the shell as well.
struct CtrlCCase
{
  std::string name;
  std::vector<std::string> command;
  bool typed;
};

void PrintTo(const CtrlCCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

class CliCtrlCDuringARun : public CliEndToEnd, public ::testing::WithParamInterface<CtrlCCase>
{
};

// The run stops between two sectors and leaves nothing, no further image is started, and the
// program ends by SIGINT, so that the shell stops its loop too, as it would for cp or cat.
TEST_P(CliCtrlCDuringARun, StopsTheRunAndWhatWouldFollow)
{
  // A sparse 1.5 GiB image takes seconds to copy, far longer than the signal takes to arrive.
  MakeIso("big.iso");
  // 3 << 29 is 1,610,612,736 bytes (1.5 GiB). The part beyond the ISO is holes, which costs no
  // disk space but still takes time to copy.
  fs::resize_file(At("big.iso"), std::uintmax_t{3} << 29);
  MakeIso("next.iso");
  Folder("out");
  ChildOptions terminal;
  terminal.working_directory = m_folder;
  terminal.terminal = true;

  ChildProcess child(GetParam().command, terminal);
  // Waiting for the first progress line makes the Ctrl-C land while sectors are being copied.
  ASSERT_TRUE(child.WaitForTerminalText("(  0%) [", std::chrono::seconds(20)));
  if (GetParam().typed)
    child.Type("\x03");
  else
    child.Signal(SIGINT);
  const ChildResult run = child.Finish();
  EXPECT_EQ(run.signal, SIGINT) << "went on: exit status " << run.exit_status;
  EXPECT_EQ(run.out, ABORTED + "\n");
  EXPECT_EQ(FolderEntries(At("out")), std::set<std::string>{}) << "a stopped run leaves nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CliCtrlCDuringARun,
    ::testing::Values(CtrlCCase{"SignalToTheProgram",
                                {VAVIZI_CLI_PROGRAM, "convert", "-d", "out", "big.iso", "next.iso"},
                                false},
                      CtrlCCase{
                          "TypedDuringAShellLoop",
                          {"/bin/bash", "-c",
                           "for f in big.iso next.iso; do \"$0\" convert -y -d out \"$f\"; done; "
                           "touch out/after",
                           VAVIZI_CLI_PROGRAM},
                          true}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace vavizi::testing
