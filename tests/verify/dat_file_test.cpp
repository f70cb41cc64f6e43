// The Logiqx dat reader: what it takes from a dat file, what it refuses, and that a dat file from
// a stranger expands none of its own entities and reads no other file. Runs on both systems.
#include "verify/dat_file.h"

#include "platform/system_file_system.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vavizi::verify
{
namespace
{

namespace fs = std::filesystem;

// Takes the text by value so that ParseDat, which wants a span of non-const char, gets a buffer it
// may change.
DatRead Parse(std::string text)
{
  return ParseDat(std::span<char>(text.data(), text.size()));
}

// Put in front of the first test's input, so that input also carries a public document type line.
constexpr const char* DOCTYPE =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management "
    "Datafile//EN\" \"http://www.logiqx.com/Dats/datafile.dtd\">\n";

// Both game and machine elements give roms, in document order. A CRC-32 is lower-cased and padded
// to eight digits ("0A1B2C" becomes "000a1b2c"), other hashes are lower-cased, a missing sha1
// reads as empty, entity and character references in names are decoded, and a size that is not a
// number reads as no size.
TEST(DatFile, TakesEveryRomOfEveryGame)
{
  const DatRead read =
      Parse(std::string(DOCTYPE) +
            "<datafile><header><name>Set</name></header>"
            "<game name=\"One\"><description>x</description>"
            "<rom name=\"one (Track 1).bin\" size=\"2352\" crc=\"0A1B2C\" md5=\"ABC\" "
            "sha1=\"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709\"/>"
            "<rom name=\"one.cue\" size=\"80\" crc=\"12345678\"/></game>"
            "<machine name=\"Two &amp; &lt;Three&gt; (&#x65E5;&#26412;)\"><rom name=\"two.iso\" "
            "size=\"x\"/></machine></datafile>");
  // ASSERT, so that the indexing below never runs on a short vector.
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.roms.size(), 3U);
  EXPECT_EQ(read.roms[0].game, "One");
  EXPECT_EQ(read.roms[0].name, "one (Track 1).bin");
  EXPECT_EQ(read.roms[0].size, 2352U);
  EXPECT_EQ(read.roms[0].crc32, "000a1b2c");
  EXPECT_EQ(read.roms[0].md5, "abc");
  EXPECT_EQ(read.roms[0].sha1, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(read.roms[1].sha1, "");
  EXPECT_EQ(read.roms[2].game, "Two & <Three> (日本)");
  EXPECT_EQ(read.roms[2].size, std::nullopt);
}

// error is text expected somewhere in the reader's error, not the whole error.
struct MalformedCase
{
  std::string name;
  std::string text;
  std::string error;
};

// Lets googletest print a failing parameter by its case name instead of as raw bytes.
void PrintTo(const MalformedCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

// Each text is either not well-formed XML or well-formed with a root other than datafile.
const MalformedCase MALFORMED_CASES[] = {
    {"Empty", "", "not well-formed XML: No document element found"},
    {"Unclosed", "<datafile><game name=\"a\">", "not well-formed XML"},
    {"Mismatched", "<datafile><game></datafile></game>", "not well-formed XML"},
    {"BadAttribute", "<datafile><game name=a/></datafile>", "not well-formed XML"},
    {"OtherRoot", "<softwarelist><software/></softwarelist>", "no <datafile> element"},
    {"NotXml", "CRC32 of disc.iso: 12345678", "not well-formed XML"},
};

class DatFileMalformed : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(DatFileMalformed, IsRefusedWithAReason)
{
  const DatRead read = Parse(GetParam().text);
  // The whole error is printed when the expected part is missing.
  EXPECT_NE(read.error.find(GetParam().error), std::string::npos) << read.error;
  EXPECT_TRUE(read.roms.empty());
}

// Names each generated test after its case, as in
// Texts/DatFileMalformed.IsRefusedWithAReason/Empty.
INSTANTIATE_TEST_SUITE_P(Texts, DatFileMalformed, ::testing::ValuesIn(MALFORMED_CASES),
                         [](const auto& test) { return test.param.name; });

// Nested entities that would expand to 10^9 copies of "lol": nothing is expanded.
TEST(DatFile, EntityBombExpandsNothing)
{
  // Each level holds ten references to the one below, so a full expansion of lol9 would be about 3
  // GB of text.
  std::string declarations = "<!ENTITY lol0 \"lol\">";
  for (int level = 1; level <= 9; ++level)
  {
    declarations += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int copy = 0; copy < 10; ++copy)
      declarations += "&lol" + std::to_string(level - 1) + ";";
    declarations += "\">";
  }
  const auto started = std::chrono::steady_clock::now();
  const DatRead read = Parse("<?xml version=\"1.0\"?><!DOCTYPE datafile [" + declarations +
                             "]><datafile><game name=\"&lol9;\"><rom name=\"a&lol9;\" "
                             "size=\"1\"/></game></datafile>");
  // The time bound catches an expansion that is slow even if its result were later cut down.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  ASSERT_EQ(read.roms.size(), 1U) << read.error;
  EXPECT_LT(read.roms[0].game.size() + read.roms[0].name.size(), 100U);
  EXPECT_EQ(read.roms[0].game.find("lollol"), std::string::npos);
}

class DatFileOnDisk : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A fresh folder for each test, named from the steady clock's tick count.
    m_folder = fs::temp_directory_path() /
               ("vavizi-dat-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(m_folder);
  }
  void TearDown() override
  {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  std::string Write(const std::string& name, const std::string& text)
  {
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(m_folder / name, std::ios::binary) << text;
    return (m_folder / name).string();
  }

  fs::path m_folder;
  // Real files, so that ReadDatFile opens and measures them through the system.
  std::unique_ptr<FileSystem> m_files = MakeSystemFileSystem();
};

// An external entity naming a local file: the file is not read.
TEST_F(DatFileOnDisk, ExternalEntityReadsNoFile)
{
  const std::string secret = Write("secret.txt", "SECRET-CONTENT");
  // The secret's absolute path with forward slashes on both systems.
  const std::string uri = "file:///" + fs::path(secret).generic_string();
  const std::string dat =
      Write("set.dat", "<?xml version=\"1.0\"?><!DOCTYPE datafile [<!ENTITY xxe SYSTEM \"" + uri +
                           "\">]><datafile><game name=\"&xxe;\"><rom name=\"a\" size=\"1\"/></game>"
                           "</datafile>");
  const DatRead read = ReadDatFile(*m_files, dat);
  // The rom must still be read, so the entity does not fail the whole file; the check is only that
  // the file's content never shows up in the name.
  ASSERT_EQ(read.roms.size(), 1U) << read.error;
  EXPECT_EQ(read.roms[0].game.find("SECRET"), std::string::npos) << read.roms[0].game;
}

TEST_F(DatFileOnDisk, ReadsAFileAndRefusesOneTooLarge)
{
  const std::string dat = Write("set.dat",
                                "<datafile><game name=\"G\"><rom name=\"r\" size=\"4\" "
                                "crc=\"ffffffff\"/></game></datafile>");
  EXPECT_EQ(ReadDatFile(*m_files, dat).roms.size(), 1U);

  // 100 MB, sparse: refused by its size, before it is read.
  const std::string large = Write("large.dat", "<datafile>");
  // 100,000,000 bytes is 95.4 MiB, which the error shows as 95 MiB, over the 64 MiB cap.
  fs::resize_file(large, 100'000'000);
  const DatRead refused = ReadDatFile(*m_files, large);
  EXPECT_TRUE(refused.roms.empty());
  EXPECT_EQ(refused.error,
            "is 95 MiB; dat files over 64 MiB are not read (the largest published ones are a few "
            "tens of MiB)");

  // A file that does not exist gives a fixed error and sets system_error, which tells a failure to
  // open apart from a parse failure.
  const DatRead missing = ReadDatFile(*m_files, (m_folder / "none.dat").string());
  EXPECT_EQ(missing.error, "cannot be opened");
  EXPECT_TRUE(missing.system_error);
}

TEST(DatFile, FindsTheRomBySizeAndSha1OrCrc)
{
  const std::vector<DatRom> roms = {
      {"Game A", "a.iso", 100, "11111111", "", "aaaa"},
      {"Game B", "b.bin", 200, "22222222", "", ""},
      {"Game C", "c.iso", 300, "33333333", "", "cccc"},
  };
  // Size 100 and SHA-1 aaaa match even though the CRC-32 differs; the same file name sets
  // name_matches.
  const auto a = FindInDat(roms, 100, "aaaa", "00000000", "a.iso");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->game, "Game A");
  EXPECT_TRUE(a->name_matches);
  // Game B has no SHA-1, so ffff is not compared; size 200 and CRC-32 22222222 match, and the
  // other file name only clears name_matches.
  const auto b = FindInDat(roms, 200, "ffff", "22222222", "renamed.bin");
  ASSERT_TRUE(b) << "a rom without a SHA-1 matches by CRC-32";
  EXPECT_EQ(b->rom, "b.bin");
  EXPECT_FALSE(b->name_matches);
  // Size 101 against 100 rejects the rom even though the SHA-1 and CRC-32 agree.
  EXPECT_FALSE(FindInDat(roms, 101, "aaaa", "11111111", "a.iso")) << "size differs";
  // A rom with a SHA-1 is decided by it: a CRC-32 that agrees does not make up for a differing
  // SHA-1.
  EXPECT_FALSE(FindInDat(roms, 300, "cccd", "33333333", "c.iso")) << "SHA-1 differs, CRC agrees";
}

}  // namespace
}  // namespace vavizi::verify
