// The per-sector checks on hand-built sectors: each kind sound, and each check broken by one byte
// flipped inside the range it covers, with every other check that covers the same byte failing
// along with it. (vcdimager's sectors, real EDC and ECC from a third-party writer, are checked end
// to end in tests/cli/cli_verify_test.cpp.)
#include "core/sector_check.h"

#include "core/edc.h"
#include "support/cd_sector_builder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vavizi::testing
{
namespace
{

constexpr std::int64_t NUMBER = 1234;
constexpr std::size_t MODE2_START = 16;  // a 2336-byte sector starts at byte 16 of a raw one

struct FlipCase
{
  std::string name;
  SectorKind kind;
  std::optional<std::size_t> flipped;  // offset in the 2352-byte sector; none for a sound one
  std::vector<std::string_view> failed;
  bool mode2_sector = false;  // checked as its 2336 bytes from byte 16 on
};

void PrintTo(const FlipCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

const std::vector<std::string_view> EDC_ECC = {"edc", "ecc-p", "ecc-q"};

const FlipCase FLIP_CASES[] = {
    {"Mode1Sound", SectorKind::Mode1, {}, {}},
    {"Mode1Sync", SectorKind::Mode1, 5, {"sync", "edc"}},
    {"Mode1Address", SectorKind::Mode1, 13, {"address", "edc", "ecc-p", "ecc-q"}},
    {"Mode1Mode", SectorKind::Mode1, 15, {"mode"}},
    {"Mode1UserData", SectorKind::Mode1, 1000, EDC_ECC},
    {"Mode1LastUserData", SectorKind::Mode1, 2063, EDC_ECC},
    {"Mode1Edc", SectorKind::Mode1, 2065, EDC_ECC},
    {"Mode1ZeroFill", SectorKind::Mode1, 2070, {"zero-fill", "ecc-p", "ecc-q"}},
    {"Mode1EccP", SectorKind::Mode1, 2100, {"ecc-p", "ecc-q"}},
    {"Mode1LastEccP", SectorKind::Mode1, 2247, {"ecc-p", "ecc-q"}},
    {"Mode1EccQ", SectorKind::Mode1, 2300, {"ecc-q"}},
    {"Form1Sound", SectorKind::Form1, {}, {}},
    {"Form1Sync", SectorKind::Form1, 0, {"sync"}},
    {"Form1Address", SectorKind::Form1, 14, {"address"}},
    {"Form1Mode", SectorKind::Form1, 15, {"mode"}},
    {"Form1Subheader", SectorKind::Form1, 16, {"subheader", "edc", "ecc-p", "ecc-q"}},
    {"Form1SubheaderCopy", SectorKind::Form1, 21, {"subheader", "edc", "ecc-p", "ecc-q"}},
    {"Form1UserData", SectorKind::Form1, 500, EDC_ECC},
    {"Form1Edc", SectorKind::Form1, 2073, EDC_ECC},
    {"Form1EccP", SectorKind::Form1, 2200, {"ecc-p", "ecc-q"}},
    {"Form1EccQ", SectorKind::Form1, 2351, {"ecc-q"}},
    {"Form2Sound", SectorKind::Form2, {}, {}},
    {"Form2Subheader", SectorKind::Form2, 17, {"subheader", "edc"}},
    {"Form2UserData", SectorKind::Form2, 2000, {"edc"}},
    {"Form2LastUserData", SectorKind::Form2, 2347, {"edc"}},
    {"Form2Edc", SectorKind::Form2, 2349, {"edc"}},
    {"Form2WithoutEdcSound", SectorKind::Form2WithoutEdc, {}, {}},
    // Without an EDC nothing covers the user data of a Form 2 sector.
    {"Form2WithoutEdcUserData", SectorKind::Form2WithoutEdc, 2000, {}},
    {"Mode2SectorForm1Sound", SectorKind::Form1, {}, {}, true},
    {"Mode2SectorForm1Subheader",
     SectorKind::Form1,
     19,
     {"subheader", "edc", "ecc-p", "ecc-q"},
     true},
    {"Mode2SectorForm1UserData", SectorKind::Form1, 24, EDC_ECC, true},
    {"Mode2SectorForm1EccQ", SectorKind::Form1, 2250, {"ecc-q"}, true},
    {"Mode2SectorForm2Sound", SectorKind::Form2, {}, {}, true},
    {"Mode2SectorForm2UserData", SectorKind::Form2, 100, {"edc"}, true},
};

class SectorCheckFlips : public ::testing::TestWithParam<FlipCase>
{
};

TEST_P(SectorCheckFlips, FailsTheChecksCoveringTheByte)
{
  const FlipCase& test_case = GetParam();
  Bytes sector = MakeCdSector(test_case.kind, NUMBER, 3);
  if (test_case.flipped)
    sector[*test_case.flipped] ^= 0xFF;
  const cd::CheckSet failed =
      test_case.mode2_sector
          ? cd::CheckMode2Sector(std::span<const std::uint8_t>(sector).subspan(MODE2_START))
          : cd::CheckRawSector(sector, NUMBER);
  EXPECT_EQ(cd::CheckNames(failed), test_case.failed);
  const bool edc_fails =
      std::find(test_case.failed.begin(), test_case.failed.end(), "edc") !=
          test_case.failed.end() ||
      std::find(test_case.failed.begin(), test_case.failed.end(), "mode") != test_case.failed.end();
  const auto checked = test_case.mode2_sector
                           ? std::span<const std::uint8_t>(sector).subspan(MODE2_START)
                           : std::span<const std::uint8_t>(sector);
  EXPECT_EQ(cd::EdcHolds(checked), !edc_fails);
}

INSTANTIATE_TEST_SUITE_P(Sectors, SectorCheckFlips, ::testing::ValuesIn(FLIP_CASES),
                         [](const auto& test) { return test.param.name; });

// The EDC, by folding or by tables, against the CRC computed one bit at a time, for every length
// around the folding's steps.
TEST(SectorCheck, EdcIsTheCrcOfItsDefinition)
{
  const Bytes bytes = Pattern(3000, 9);
  for (std::size_t length = 0; length <= bytes.size(); length += length < 300 ? 1 : 97)
  {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
      crc ^= bytes[i];
      for (int bit = 0; bit < 8; ++bit)
        crc = (crc >> 1) ^ ((crc & 1U) != 0 ? 0xD801'8001U : 0U);
    }
    ASSERT_EQ(cd::Edc(std::span<const std::uint8_t>(bytes).first(length)), crc) << length;
  }
}

TEST(SectorCheck, AddressIsTheSectorsOwnPosition)
{
  const Bytes sector = MakeCdSector(SectorKind::Mode1, NUMBER, 1);
  EXPECT_EQ(cd::CheckRawSector(sector, NUMBER), 0);
  EXPECT_EQ(cd::CheckNames(cd::CheckRawSector(sector, NUMBER + 1)),
            std::vector<std::string_view>{"address"});
}

TEST(SectorCheck, MsfCountsFromTwoSeconds)
{
  EXPECT_EQ(cd::MsfText(0), "00:02:00");
  EXPECT_EQ(cd::MsfText(16), "00:02:16");
  EXPECT_EQ(cd::MsfText(74), "00:02:74");
  EXPECT_EQ(cd::MsfText(60 * 75 - 150), "01:00:00");
  EXPECT_EQ(cd::MsfText(99 * 60 * 75 + 59 * 75 + 74 - 150), "99:59:74");
}

}  // namespace
}  // namespace vavizi::testing
