// vavizi-cli verify end to end, on real images: a Video CD by vcdimager (real Form 1 and Form 2
// EDC and ECC), an ISO by genisoimage in every layout and as KEB images made by convert, the
// same images damaged. Each report is read back as a user or a program reads it: the JSON by
// nlohmann-json, the hashes against sha1sum, md5sum and a CRC-32 computed here bit by bit.
// Also the warning convert gives when it copies sectors whose EDC fails.
#include "cli_test_folder.h"
#include "vcd_image.h"

#include "core/sector_check.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vavizi::testing
{
namespace
{

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A raw CD sector is 2352 bytes. MODE2 is that sector without its 12-byte sync and 4-byte header
// (2352 - 16 = 2336), the sector size of a 2336-byte image.
constexpr std::size_t RAW = 2352;
constexpr std::size_t MODE2 = 2336;

// CRC-32 as zlib computes it, the long way: one bit at a time.
std::string BitwiseCrc32(const Bytes& bytes)
{
  // The register starts at all ones, and the result is complemented when printed. Each byte is
  // folded in at the low end and shifted out one bit at a time against the reflected polynomial
  // 0xEDB88320. An empty input leaves 0xFFFFFFFF, which prints as 00000000.
  std::uint32_t crc = 0xFFFF'FFFFU;
  for (const std::uint8_t byte : bytes)
  {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ ((crc & 1U) != 0 ? 0xEDB8'8320U : 0U);
  }
  // Eight hex digits plus the terminating NUL. %08x keeps the leading zeros, so the text is always
  // as wide as sha1sum-style tools print a CRC.
  char text[9];
  std::snprintf(text, sizeof text, "%08x", ~crc);
  return text;
}

class CliVerify : public CliTestFolder
{
protected:
  // The first word a tool prints for a file: its digest.
  std::string Digest(const char* tool, const fs::path& path)
  {
    // sha1sum and md5sum print the digest, then spaces and the path. The text up to the first
    // space is the digest. If no space is printed, find gives npos and substr returns the whole
    // output.
    const ChildResult run = RunChild({std::string("/usr/bin/") + tool, path.string()});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return run.out.substr(0, run.out.find(' '));
  }

  // A real ISO 9660 image of a 600,000-byte file: 467 sectors.
  fs::path MakeIso(const std::string& name)
  {
    // The content folder and A.BIN have fixed names. A second MakeIso in the same test rewrites
    // them, so two images made in one test hold the same 467 sectors.
    const fs::path content = Folder("content");
    WriteBytes(content / "A.BIN", RandomBytes(600'000, 8));
    const ChildResult made = RunChild(
        {GENISOIMAGE_PROGRAM, "-quiet", "-V", "VERIFY", "-o", At(name).string(), content.string()});
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return At(name);
  }

  fs::path Wrap(const char* layout, const fs::path& iso, const std::string& name)
  {
    const ChildResult made =
        RunChild({MAKE_CD_IMAGE_PROGRAM, layout, iso.string(), At(name).string()});
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return At(name);
  }

  // A Video CD by vcdimager: about 300 Form 1 and 150 Form 2 sectors.
  fs::path MakeVcd(const std::string& name)
  {
    // The cue file's name is fixed, so only one Video CD can be made per test folder.
    WriteBytes(At("track.mpg"), ProgramStream(40));
    WriteBytes(At("extra.bin"), RandomBytes(100'000, 4));
    const ChildResult made = RunChild(
        {VCDIMAGER_PROGRAM, "-t", "vcd2", "--cue-file=" + At("vcd.cue").string(),
         "--bin-file=" + At(name).string(), "--add-file=" + At("extra.bin").string() + ",EXTRA.BIN",
         At("track.mpg").string()});
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return At(name);
  }

  // verify --json of `files`, read back.
  Json VerifyJson(const std::vector<std::string>& files, int expected_status,
                  std::vector<std::string> options = {})
  {
    // Options go before the files, so flags such as --dat precede the file names. Json::parse
    // throws if the output is not JSON, and that fails the test as an exception.
    std::vector<std::string> arguments{"verify", "--json"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), files.begin(), files.end());
    const ChildResult run = Cli(arguments);
    EXPECT_EQ(run.exit_status, expected_status) << run.err;
    return Json::parse(run.out);
  }

  static void WriteText(const fs::path& path, const std::string& text)
  {
    WriteBytes(path, Bytes(text.begin(), text.end()));
  }

  // The sectors of a raw image without their sync and header: a 2336-byte image.
  static Bytes WithoutSyncAndHeader(const Bytes& raw)
  {
    Bytes mode2;
    // The first 16 bytes of each raw sector are dropped and the remaining 2336 are kept. A
    // trailing partial sector is skipped because the loop needs a whole sector. Two raw sectors
    // (4704 bytes) give 4672 bytes.
    for (std::size_t at = 0; at + RAW <= raw.size(); at += RAW)
      mode2.insert(mode2.end(), raw.begin() + static_cast<std::ptrdiff_t>(at + RAW - MODE2),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + RAW));
    return mode2;
  }

  static void Flip(const fs::path& path, std::size_t offset)
  {
    Bytes bytes = ReadBytes(path);
    // XOR with 0xFF inverts all eight bits, so the byte always changes. at() throws if the offset
    // lies past the file's end.
    bytes.at(offset) ^= 0xFF;
    WriteBytes(path, bytes);
  }
};

TEST_F(CliVerify, VcdimagerSectorsPassEveryCheck)
{
  const fs::path vcd = MakeVcd("vcd.bin");
  const Bytes bytes = ReadBytes(vcd);
  // The image must be whole raw sectors, or the loop below would take a subspan past the end.
  ASSERT_EQ(bytes.size() % RAW, 0U);
  int form1 = 0;
  int form2 = 0;
  for (std::size_t at = 0; at < bytes.size(); at += RAW)
  {
    const auto sector = std::span<const std::uint8_t>(bytes).subspan(at, RAW);
    // A return of 0 means every check passes. Byte 18 is the submode byte of the XA subheader (16
    // bytes of sync and header, then byte 2 of the subheader). Its 0x20 bit marks Form 2, and that
    // bit sorts each sector into one of the two counts.
    EXPECT_EQ(cd::CheckRawSector(sector, static_cast<std::int64_t>(at / RAW)), 0) << at / RAW;
    ((sector[18] & 0x20) != 0 ? form2 : form1) += 1;
  }
  // Both counts are well above 100, so the EDC and ECC of Form 1 and the EDC of Form 2 were each
  // checked on many real sectors.
  EXPECT_GT(form1, 100);
  EXPECT_GT(form2, 100);

  const Json report = VerifyJson({"vcd.bin"}, 0);
  ASSERT_EQ(report.size(), 1U);
  EXPECT_EQ(report[0]["kind"], "image-2352-xa");
  EXPECT_EQ(report[0]["errors"], Json::array());
  EXPECT_EQ(report[0]["verdict"], "good");
  EXPECT_EQ(report[0]["sectors"], bytes.size() / RAW);

  // The same sectors without sync and header: a 2336-byte image.
  WriteBytes(At("vcd2336.img"), WithoutSyncAndHeader(bytes));
  const Json mode2_report = VerifyJson({"vcd2336.img"}, 0);
  EXPECT_EQ(mode2_report[0]["kind"], "image-2336");
  // Stripping sync and header does not change the content SHA-1, so that hash is computed from the
  // data, not from the raw framing.
  EXPECT_EQ(mode2_report[0]["content_sha1"], report[0]["content_sha1"]);
}

// vcdimager's Form 2 sectors in a 2336-byte image: a KEB image keeps the first 2048 of their 2324
// data bytes, which info and convert say (there is no --raw for these sectors), and their EDC holds
// as Form 2's; damage past the 2048 bytes kept is still reported.
TEST_F(CliVerify, Form2SectorsOf2336ByteImagesKeep2048BytesAndTheirEdcIsChecked)
{
  // In a 2336-byte sector the 8-byte subheader comes first, and the data starts at byte 8. The
  // submode is the subheader's third byte.
  constexpr std::size_t DATA_AT = 8;
  constexpr std::size_t SUBMODE_AT = 2;
  Bytes image = WithoutSyncAndHeader(ReadBytes(MakeVcd("vcd.bin")));
  const std::size_t sectors = image.size() / MODE2;
  std::size_t form2 = 0;
  std::size_t last_form2 = 0;
  // The header's size counts the whole disc, system area included. The loop below stores sectors
  // only from 16 on, as a plain KEB image does.
  Bytes keb = KebHeaderBytes(keb::Form::Plain, static_cast<std::uint32_t>(sectors * 2048),
                             DEFAULT_DESCRIPTION_CP932);
  // Only the first 2048 data bytes of each sector go into the expected KEB. For Form 2 sectors,
  // bytes 2048 to 2323 are dropped. Form 2 sectors are also counted only from sector 16.
  for (std::size_t index = 16; index < sectors; ++index)
  {
    const auto sector = image.begin() + static_cast<std::ptrdiff_t>(index * MODE2);
    if ((sector[SUBMODE_AT] & 0x20) != 0)
    {
      ++form2;
      last_form2 = index;
    }
    keb.insert(keb.end(), sector + DATA_AT, sector + DATA_AT + 2048);
  }
  ASSERT_GT(form2, 100U);
  // The expected messages build the count with std::to_string, which prints no thousands
  // separator. That text matches only below 1000.
  ASSERT_LT(form2, 1000U) << "the counts below are written without digit grouping";
  WriteBytes(At("vcd.img"), image);

  const ChildResult info = Cli({"info", "vcd.img"});
  EXPECT_NE(info.out.find("Form 2:        " + std::to_string(form2) +
                          " sectors (video, audio): a KEB image keeps only 2048 bytes of each\n"),
            std::string::npos)
      << info.out;
  const ChildResult run = Cli({"convert", "-q", "-y", "vcd.img"});
  EXPECT_EQ(run.out, Done("./vcd.KEB") + "\n");
  EXPECT_NE(run.err.find("vavizi-cli: warning: " + std::to_string(form2) +
                         " Form 2 sectors (video, audio) kept only 2048 bytes each\n"),
            std::string::npos)
      << run.err;
  // Sound Form 2 sectors must give no EDC warning, only the warning about their truncated data.
  EXPECT_EQ(run.err.find("EDC"), std::string::npos) << run.err;
  EXPECT_TRUE(ReadBytes(At("vcd.KEB")) == keb);

  // One byte of the last Form 2 sector's data past the 2048 kept.
  image[last_form2 * MODE2 + DATA_AT + 2100] ^= 0xFF;
  WriteBytes(At("vcd.img"), image);
  const ChildResult damaged = Cli({"convert", "-q", "-y", "vcd.img"});
  EXPECT_EQ(damaged.out, Done("./vcd.KEB") + "\n");
  // The Form 2 EDC covers bytes the KEB image does not keep, so convert still names the damaged
  // sector by its index.
  EXPECT_NE(damaged.err.find("vavizi-cli: warning: 1 sector fails its EDC check (sector " +
                             std::to_string(last_form2) + "); its data may be damaged\n"),
            std::string::npos)
      << damaged.err;
  EXPECT_TRUE(ReadBytes(At("vcd.KEB")) == keb) << "the damage lies past what the image keeps";
}

TEST_F(CliVerify, DamagedVcdimagerSectorsAreNamed)
{
  const fs::path vcd = MakeVcd("vcd.bin");
  const Bytes bytes = ReadBytes(vcd);
  // The first Form 1 sector after sector 16 and the last Form 2 sector, one data byte each.
  std::size_t form1 = 0;
  std::size_t form2 = 0;
  // The search starts at 17, so a found index is never 0. A value of 0 therefore means none was
  // found, and the ASSERTs below catch that.
  for (std::size_t index = 17; index < bytes.size() / RAW; ++index)
  {
    const bool is_form2 = (bytes[index * RAW + 18] & 0x20) != 0;
    if (!is_form2 && form1 == 0)
      form1 = index;
    if (is_form2)
      form2 = index;
  }
  ASSERT_NE(form1, 0U);
  ASSERT_NE(form2, 0U);
  // Byte 100 is inside a Form 1 sector's user data. Form 1 carries EDC and ECC P and Q, so all
  // three fail.
  Flip(vcd, form1 * RAW + 100);
  // Byte 2000 is inside the Form 2 data. Form 2 has an EDC but no ECC, so only "edc" is expected.
  Flip(vcd, form2 * RAW + 2000);

  // Exit status 1 marks a file that fails.
  const Json report = VerifyJson({"vcd.bin"}, 1);
  EXPECT_EQ(report[0]["verdict"], "damaged");
  const Json expected = Json::array({{{"sector", form1},
                                      {"msf", cd::MsfText(static_cast<std::int64_t>(form1))},
                                      {"checks", {"edc", "ecc-p", "ecc-q"}}},
                                     {{"sector", form2},
                                      {"msf", cd::MsfText(static_cast<std::int64_t>(form2))},
                                      {"checks", {"edc"}}}});
  EXPECT_EQ(report[0]["errors"], expected);
}

// One disc, one content SHA-1: the ISO, its raw images and the KEB images convert makes of them.
TEST_F(CliVerify, ContentSha1IsTheSameInEveryForm)
{
  const fs::path iso = MakeIso("disc.iso");
  Wrap("mode1", iso, "mode1.img");
  Wrap("mode2form1", iso, "xa.img");
  Wrap("mode2", iso, "mode2.img");
  // The destination folders are made first: convert -d needs an existing folder.
  Folder("plain");
  Folder("raw");
  ASSERT_EQ(Cli({"convert", "-q", "-y", "--plain", "-d", "plain", "disc.iso", "mode1.img", "xa.img",
                 "mode2.img"})
                .exit_status,
            0);
  // --raw is given only for the XA image, so raw/xa.KEB is the single keb-raw case.
  ASSERT_EQ(Cli({"convert", "-q", "-y", "--raw", "-d", "raw", "xa.img"}).exit_status, 0);

  // The content SHA-1 is checked against sha1sum of the ISO with its system area removed, the part
  // a plain KEB image stores.
  const Bytes user_data = Slice(ReadBytes(iso), SYSTEM_AREA);
  WriteBytes(At("user-data"), user_data);
  const std::string expected = Digest("sha1sum", At("user-data"));

  const std::vector<std::pair<std::string, std::string>> files = {
      {"disc.iso", "iso-2048"},        {"mode1.img", "image-2352-mode1"},
      {"xa.img", "image-2352-xa"},     {"mode2.img", "image-2336"},
      {"plain/disc.KEB", "keb-plain"}, {"plain/mode1.KEB", "keb-plain"},
      {"plain/xa.KEB", "keb-plain"},   {"plain/mode2.KEB", "keb-plain"},
      {"raw/xa.KEB", "keb-raw"}};
  std::vector<std::string> names;
  for (const auto& file : files)
    names.push_back(file.first);
  const Json report = VerifyJson(names, 0);
  ASSERT_EQ(report.size(), files.size());
  // The report lists files in the order they were named on the command line, so entry i is
  // files[i].
  for (std::size_t i = 0; i < files.size(); ++i)
  {
    EXPECT_EQ(report[i]["file"], files[i].first);
    EXPECT_EQ(report[i]["kind"], files[i].second) << files[i].first;
    EXPECT_EQ(report[i]["content_sha1"], expected) << files[i].first;
    EXPECT_EQ(report[i]["verdict"], "good") << files[i].first;
    EXPECT_EQ(report[i]["sectors"], 467) << files[i].first;
  }
}

TEST_F(CliVerify, WholeFileHashesAgreeWithOtherTools)
{
  const fs::path image = Wrap("mode1", MakeIso("disc.iso"), "disc.img");
  const Json report = VerifyJson({"disc.img"}, 0);
  EXPECT_EQ(report[0]["sha1"], Digest("sha1sum", image));
  EXPECT_EQ(report[0]["md5"], Digest("md5sum", image));
  // The report's CRC-32 is compared with the bit-by-bit computation above, not with another tool.
  EXPECT_EQ(report[0]["crc32"], BitwiseCrc32(ReadBytes(image)));
  EXPECT_EQ(report[0]["size"], fs::file_size(image));
}

TEST_F(CliVerify, TextListsTwentyFailedSectorsAndCountsTheRest)
{
  const fs::path image = Wrap("mode1", MakeIso("disc.iso"), "disc.img");
  // Sectors 100 to 124 make 25 failures. In a Mode 1 sector, byte 2070 falls in the 8 zero bytes
  // between the EDC (2064 to 2067) and ECC P (from 2076). The EDC stops before it, but ECC P and Q
  // cover it, hence zero-fill, ecc-p and ecc-q.
  for (std::size_t sector = 100; sector < 125; ++sector)
    Flip(image, sector * RAW + 2070);  // the zero fill
  const ChildResult text = Cli({"verify", "disc.img"});
  EXPECT_EQ(text.exit_status, 1);
  // MSF counts the 150-frame lead-in at 75 frames a second. Sector 100 is frame 250, which is 3
  // seconds and 25 frames: 00:03:25.
  EXPECT_NE(text.out.find("  sector checks: 25 sectors fail\n"
                          "    sector 100 (00:03:25): zero-fill, ecc-p, ecc-q\n"),
            std::string::npos)
      << text.out;
  // The text lists the first 20 failures (sectors 100 to 119) and counts the other 5. The JSON
  // below has all 25.
  EXPECT_NE(text.out.find("    sector 119 (00:03:44): zero-fill, ecc-p, ecc-q\n"
                          "    and 5 more (--json lists them all)\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("  verdict:       damaged\n"), std::string::npos) << text.out;
  EXPECT_EQ(VerifyJson({"disc.img"}, 1)[0]["errors"].size(), 25U);
}

// Declared ahead, because OutcomeCase's make takes a reference to this fixture before the class is
// defined.
class CliVerifyOutcomes;

struct OutcomeCase
{
  std::string name;
  std::function<std::string(CliVerifyOutcomes&)> make;  // makes the file, returns its name
  std::string verdict;
  std::string note;  // found in one of the notes
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const OutcomeCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

// The using-declarations make the fixture's protected helpers public. The lambdas in OUTCOME_CASES
// are not members, and they call these helpers.
class CliVerifyOutcomes : public CliVerify, public ::testing::WithParamInterface<OutcomeCase>
{
public:
  using CliTestFolder::At;
  using CliTestFolder::Cli;
  using CliVerify::Flip;
  using CliVerify::MakeIso;
  using CliVerify::Wrap;
};

const OutcomeCase OUTCOME_CASES[] = {
    {"Missing", [](CliVerifyOutcomes&) { return std::string("none.iso"); }, "unreadable",
     "cannot be opened: No such file or directory"},
    {"NotACdImage",
     [](CliVerifyOutcomes& test)
     {
       WriteBytes(test.At("noise.img"), RandomBytes(100'000, 1));
       return std::string("noise.img");
     },
     "unreadable", "not a CD image"},
    {"CutKeb",
     [](CliVerifyOutcomes& test)
     {
       test.MakeIso("disc.iso");
       EXPECT_EQ(test.Cli({"convert", "-q", "disc.iso"}).exit_status, 0);
       // Removes the last 4096 bytes the KEB header still counts, so the note names exactly that
       // shortfall.
       fs::resize_file(test.At("disc.KEB"), fs::file_size(test.At("disc.KEB")) - 4096);
       return std::string("disc.KEB");
     },
     "truncated", "cut short: 4,096 bytes the header calls for are missing"},
    {"PartialLastSector",
     [](CliVerifyOutcomes& test)
     {
       const fs::path image = test.Wrap("mode1", test.MakeIso("disc.iso"), "disc.img");
       // Cutting 100 bytes leaves the last raw sector with 2352 - 100 = 2252 bytes.
       fs::resize_file(image, fs::file_size(image) - 100);
       return std::string("disc.img");
     },
     "truncated", "cut short: 2,252 bytes of a partial sector"},
    {"VolumeLongerThanImage",
     [](CliVerifyOutcomes& test)
     {
       const fs::path iso = test.MakeIso("disc.iso");
       // Ten 2048-byte sectors come off the end: the volume still says 467 sectors, but the file
       // holds 457.
       fs::resize_file(iso, fs::file_size(iso) - 10 * 2048);
       return std::string("disc.iso");
     },
     "truncated", "cut short: the ISO 9660 volume has 467 sectors, the image holds 457"},
    {"WrongAddress",
     [](CliVerifyOutcomes& test)
     {
       const fs::path image = test.Wrap("mode2form1", test.MakeIso("disc.iso"), "disc.img");
       // Bytes 12 to 14 of a raw sector hold its MSF address, and 14 is the frame byte. The empty
       // note skips the note check, so only the verdict is tested.
       test.Flip(image, 200 * RAW + 14);
       return std::string("disc.img");
     },
     "damaged", ""},
};

TEST_P(CliVerifyOutcomes, VerdictAndNote)
{
  const OutcomeCase& test_case = GetParam();
  // make runs inside the test body, after the fixture's SetUp has prepared the folder.
  const std::string file = test_case.make(*this);
  // Every outcome case expects exit status 1.
  const Json report = VerifyJson({file}, 1);
  ASSERT_EQ(report.size(), 1U);
  EXPECT_EQ(report[0]["file"], file);
  EXPECT_EQ(report[0]["verdict"], test_case.verdict);
  if (!test_case.note.empty())
  {
    bool found = false;
    // found stays true once any note contains the expected text. The notes are searched by
    // substring, not compared whole.
    for (const Json& note : report[0]["notes"])
      found = found || note.get<std::string>().find(test_case.note) != std::string::npos;
    EXPECT_TRUE(found) << test_case.note << "\nnot in\n" << report[0]["notes"].dump();
  }
  // A file that could not be read to its end has no hashes: never those of a part.
  if (test_case.name == "Missing")
  {
    EXPECT_TRUE(report[0]["sha1"].is_null());
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CliVerifyOutcomes, ::testing::ValuesIn(OUTCOME_CASES),
                         [](const auto& test) { return test.param.name; });

TEST_F(CliVerify, DatFileNamesTheGameAndTheRom)
{
  const fs::path iso = MakeIso("disc.iso");
  const std::string sha1 = Digest("sha1sum", iso);
  const std::string size = std::to_string(fs::file_size(iso));
  // The entry names use &amp; and numeric character references. The report is expected to show
  // them decoded.
  WriteText(At("set.dat"),
            std::string("<?xml version=\"1.0\"?>\n"
                        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management "
                        "Datafile//EN\" \"http://www.logiqx.com/Dats/datafile.dtd\">\n"
                        "<datafile><header><name>Set</name></header>\n"
                        "<game name=\"Other\"><rom name=\"other.iso\" size=\"" +
                        size +
                        "\" sha1=\"0000000000000000000000000000000000000000\"/></game>\n"
                        "<game name=\"Disc &amp; Data (&#x65E5;&#x672C;)\">"
                        "<rom name=\"Disc &amp; Data.iso\" size=\"" +
                        size + "\" sha1=\"" + sha1 + "\"/></game></datafile>\n"));
  const Json report = VerifyJson({"disc.iso"}, 0, {"--dat", "set.dat"});
  EXPECT_EQ(
      report[0]["dat"],
      (Json{{"game", "Disc & Data (日本)"}, {"rom", "Disc & Data.iso"}, {"name_matches", false}}));
  const ChildResult text = Cli({"verify", "--dat", "set.dat", "disc.iso"});
  EXPECT_NE(text.out.find("  dat:           \"Disc & Data (日本)\", rom \"Disc & Data.iso\" (the "
                          "file's name differs)\n"),
            std::string::npos)
      << text.out;

  // A good file found in no entry fails.
  WriteText(At("other.dat"),
            "<datafile><game name=\"G\"><rom name=\"disc.iso\" size=\"1\" sha1=\"" + sha1 +
                "\"/></game></datafile>");
  const Json miss = VerifyJson({"disc.iso"}, 1, {"--dat=other.dat"});
  EXPECT_TRUE(miss[0]["dat"].is_null());
  EXPECT_EQ(miss[0]["verdict"], "good");
}

TEST_F(CliVerify, UnusableDatFileIsAUsageError)
{
  MakeIso("disc.iso");
  WriteText(At("broken.dat"), "<datafile><g");
  const ChildResult broken = Cli({"verify", "--dat", "broken.dat", "disc.iso"});
  // Exit status 64 marks a usage error, as for the unknown option. No report is written to
  // standard output.
  EXPECT_EQ(broken.exit_status, 64);
  EXPECT_NE(broken.err.find("vavizi-cli: dat file broken.dat not well-formed XML"),
            std::string::npos)
      << broken.err;
  EXPECT_EQ(broken.out, "");
  const ChildResult missing = Cli({"verify", "--dat", "none.dat", "disc.iso"});
  EXPECT_EQ(missing.exit_status, 64);
  EXPECT_NE(missing.err.find("none.dat cannot be opened: No such file"), std::string::npos)
      << missing.err;
}

TEST_F(CliVerify, ConvertWarnsOfSectorsWhoseEdcFails)
{
  const fs::path image = Wrap("mode1", MakeIso("disc.iso"), "disc.img");
  // Byte 500 lies in a Mode 1 sector's user data, so each of these sectors fails its EDC.
  for (const std::size_t sector : {20, 21, 300})
    Flip(image, sector * RAW + 500);
  // Sector 5 is below 16, so the warning counts 3 sectors, not 4.
  Flip(image, 5 * RAW + 500);  // in the system area, which is not copied
  const ChildResult run = Cli({"convert", "-q", "-y", "disc.img"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, Done("./disc.KEB") + "\n");
  EXPECT_NE(run.err.find("vavizi-cli: warning: 3 sectors fail their EDC check (first: 20, 21, "
                         "300); their data may be damaged\n"),
            std::string::npos)
      << run.err;
}

TEST_F(CliVerify, InfoNamesTheVolumeAKebImageHolds)
{
  MakeIso("disc.iso");
  ASSERT_EQ(Cli({"convert", "-q", "disc.iso"}).exit_status, 0);
  const ChildResult info = Cli({"info", "disc.KEB"});
  EXPECT_EQ(info.exit_status, 0);
  EXPECT_NE(info.out.find("  volume:        \"CD001\" in the first stored sector (16); 467 "
                          "sectors, 467 present (the system area counted)\n"),
            std::string::npos)
      << info.out;
  // A KEB image gets no "layout:" line from info.
  EXPECT_EQ(info.out.find("layout:"), std::string::npos) << info.out;
}

// Labelled slow: the progress line shows on a terminal, Ctrl-C stops the run and what would
// follow, no report of the stopped file is written, and the program ends by SIGINT.
TEST_F(CliVerify, CtrlCStopsTheRunWithItsProgressShown)
{
  // A sparse 1.5 GiB image takes seconds to read and hash.
  MakeIso("big.iso");
  // 3 << 29 is 1,610,612,736 bytes (1.5 GiB). resize_file extends the file sparsely past the
  // genisoimage output.
  fs::resize_file(At("big.iso"), std::uintmax_t{3} << 29);
  MakeIso("next.iso");
  ChildOptions terminal;
  terminal.working_directory = m_folder;
  // On a terminal the progress line is drawn. The test waits for its "%) [" text before it sends
  // the signal.
  terminal.terminal = true;
  ChildProcess child({VAVIZI_CLI_PROGRAM, "verify", "big.iso", "next.iso"}, terminal);
  ASSERT_TRUE(child.WaitForTerminalText("%) [", std::chrono::seconds(20)));
  child.Signal(SIGINT);
  const ChildResult run = child.Finish();
  // The run must end by the signal itself, not with an exit status. Standard output stays empty
  // because no report is written.
  EXPECT_EQ(run.signal, SIGINT) << "went on: exit status " << run.exit_status;
  EXPECT_EQ(run.out, "");
  // Both the stopped file and next.iso count as not verified.
  EXPECT_NE(run.err.find("vavizi-cli: stopped by Ctrl-C; 2 file(s) not verified"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace vavizi::testing
