// Recognition of the four sector layouts, the image size and the system-area scan.
#include "core/sector_layout.h"

#include "support/fake_file_system.h"
#include "support/image_builder.h"

#include <gtest/gtest.h>

namespace vavizi
{
namespace
{

using testing::Bytes;
using testing::FakeFileSystem;

// Puts the image into a fake file, probes it with a 4096-byte buffer and closes the file before
// returning, so each test needs to supply only the bytes.
LayoutProbe Probe(const Bytes& image)
{
  FakeFileSystem files;
  files.Add("/img", image);
  auto file = files.OpenRead("/img").file;
  std::array<std::uint8_t, 4096> buffer{};
  const LayoutProbe probe = ProbeSectorLayout(*file, buffer);
  (void)file->Close();
  return probe;
}

class LayoutProbeOfWrappedImage : public ::testing::TestWithParam<SectorLayout>
{
};

TEST_P(LayoutProbeOfWrappedImage, FindsTheLayout)
{
  const SectorLayout layout = GetParam();
  // Twenty sectors of ISO data are wrapped in each entry of SECTOR_LAYOUTS in turn, and the probe
  // must report that same layout by its number.
  const LayoutProbe probe = Probe(testing::WrapInLayout(testing::MakeIsoData(20), layout));
  EXPECT_EQ(probe.code, ResultCode::Done);
  EXPECT_EQ(probe.layout.number, layout.number);
}

INSTANTIATE_TEST_SUITE_P(All, LayoutProbeOfWrappedImage, ::testing::ValuesIn(SECTOR_LAYOUTS),
                         [](const auto& test)
                         { return "Layout" + std::to_string(test.param.number); });

TEST(LayoutProbe, Layout4WinsWhenBothRawPositionsMatch)
{
  Bytes image = testing::WrapInLayout(testing::MakeIsoData(20), SECTOR_LAYOUTS[3]);
  // 37632 is 16 × 2352, the start of sector 16 in a raw image. XA wrapping puts the identifier at
  // offset 25 of that sector, one past its user data. This copies a second identifier to offset
  // 17, where a Mode 1 sector would hold it.
  std::copy_n("CD001", 5, image.begin() + 37632 + 17);
  EXPECT_EQ(Probe(image).layout.number, 4);
}

TEST(LayoutProbe, NoIdentifierIsNotACdImage)
{
  // The image is long enough to hold sector 16 in every layout but has no identifier anywhere.
  EXPECT_EQ(Probe(Bytes(200000, 0x41)).code, ResultCode::NotExpectedKind);
}

TEST(LayoutProbe, IdentifierMustLieWithinWhatWasRead)
{
  // A file ending inside the identifier of a raw probe: the bytes that are there match, the rest
  // is missing, so nothing matches.
  Bytes image(37632 + 28, 0);
  // The file stops after byte 27 of the sector, so "CD0" fills offsets 25 to 27 and the last two
  // identifier bytes lie past the end.
  std::copy_n("CD0", 3, image.begin() + 37632 + 25);
  EXPECT_EQ(Probe(image).code, ResultCode::NotExpectedKind);
}

TEST(LayoutProbe, ReadErrorIsReported)
{
  FakeFileSystem files;
  // 33000 lies just past 32768, where sector 16 starts at 2048 bytes a sector, so reading that
  // sector fails.
  files.Add("/img", Bytes(100000, 0)).read_fails_at = 33000;
  auto file = files.OpenRead("/img").file;
  std::array<std::uint8_t, 4096> buffer{};
  EXPECT_EQ(ProbeSectorLayout(*file, buffer).code, ResultCode::ReadError);
  (void)file->Close();
}

TEST(ImageSize, FollowsTheLayout)
{
  // Layout 1 keeps the size as it is. The others count whole sectors only and give 2048 bytes for
  // each, so a 100-byte or 2351-byte tail adds nothing.
  EXPECT_EQ(ImageSize(SECTOR_LAYOUTS[0], 300 * 2048 + 100), 300 * 2048 + 100);
  EXPECT_EQ(ImageSize(SECTOR_LAYOUTS[1], 300 * 2336 + 100), 300 * 2048);
  EXPECT_EQ(ImageSize(SECTOR_LAYOUTS[2], 1000 * 2352), 1000 * 2048);
  EXPECT_EQ(ImageSize(SECTOR_LAYOUTS[3], 1000 * 2352 + 2351), 1000 * 2048);
}

struct ScanCase
{
  const char* name;
  int layout_index;
  std::size_t byte_in_system_area;  // file offset set to 1, or SIZE_MAX for none
  bool has_data;
};

class SystemAreaScanCase : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(SystemAreaScanCase, TestsOnlyUserData)
{
  const ScanCase& c = GetParam();
  const SectorLayout layout = SECTOR_LAYOUTS[static_cast<std::size_t>(c.layout_index)];
  Bytes image = testing::WrapInLayout(testing::MakeIsoData(20), layout);
  // SIZE_MAX leaves the image as built; any other value marks one byte for the scan to find.
  if (c.byte_in_system_area != SIZE_MAX)
    image[c.byte_in_system_area] = 1;
  FakeFileSystem files;
  files.Add("/img", image);
  auto file = files.OpenRead("/img").file;
  std::array<std::uint8_t, 4096> buffer{};
  const SystemAreaScan scan = ScanSystemArea(*file, layout, buffer);
  (void)file->Close();
  EXPECT_EQ(scan.code, ResultCode::Done);
  EXPECT_EQ(scan.has_data, c.has_data);
}

// The system area is the first sixteen sectors, so the plain cases mark bytes 0 and 32767. In raw
// sectors, user data starts at offset 16 for Mode 1, 24 for XA and 8 for the 2336-byte layout. So
// 15 × 2352 + 16 + 2047 is the last user byte of sector 15, and 15 × 2352 + 2351 lies outside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemAreaScanCase,
    ::testing::Values(ScanCase{"PlainZero", 0, SIZE_MAX, false},
                      ScanCase{"PlainFirstByte", 0, 0, true},
                      ScanCase{"PlainLastByte", 0, 32767, true},
                      // Raw sectors carry sync, header and filler outside their user data.
                      ScanCase{"Mode1ZeroUserData", 2, SIZE_MAX, false},
                      ScanCase{"Mode1ByteInUserData", 2, 15 * 2352 + 16 + 2047, true},
                      ScanCase{"Mode1ByteInFiller", 2, 15 * 2352 + 2351, false},
                      ScanCase{"XaByteInUserData", 3, 3 * 2352 + 24, true},
                      ScanCase{"XaByteInSubheader", 3, 3 * 2352 + 18, false},
                      ScanCase{"Mode2ByteInUserData", 1, 2336 + 8, true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vavizi
