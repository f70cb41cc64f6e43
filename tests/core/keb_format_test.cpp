// The KEB header and raw extension block as written, and the reading rules.
#include "core/keb_format.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace vavizi::keb
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

TEST(KebHeader, PlainHeaderHoldsSizeDescriptionAndMagicOnly)
{
  const std::string description =
      "\x82\x68\x82\x72\x82\x6E\x82\x94\x82\x8F"
      "RID";  // ＩＳＯｔｏRID
  // 300 sectors of 2048 bytes give 614400. It is stored low byte first in bytes 8 to 11.
  const auto header = BuildHeader(Form::Plain, 300 * 2048, description);

  Bytes expected(HEADER_SIZE, 0);
  expected[5] = 0x80;
  expected[8] = 0x00;
  expected[9] = 0x60;
  expected[10] = 0x09;  // 614400 = 0x00096000
  std::copy(description.begin(), description.end(), expected.begin() + 12);
  const std::string magic = "KEB V1.0";
  std::copy(magic.begin(), magic.end(), expected.begin() + 140);
  EXPECT_EQ(Bytes(header.begin(), header.end()), expected);
  // The description is ten two-byte characters plus three ASCII bytes, 13 in all. It fills offsets
  // 12 to 24, so offset 25 must be zero.
  EXPECT_EQ(header[25], 0) << "the 13-byte default description ends at offset 24";
}

TEST(KebHeader, RawHeaderBytesAsTheFormatFixesThem)
{
  // An empty description leaves bytes 12 to 139 zero.
  const auto header = BuildHeader(Form::Raw, 1000 * 2048, "");

  Bytes expected;
  const auto put = [&expected](std::initializer_list<std::uint8_t> bytes)
  { expected.insert(expected.end(), bytes); };
  // Like the plain header, byte 5 holds the flag 0x80.
  put({0x05, 0x00, 0x06, 0x00, 0x00, 0x80, 0x00, 0x00});  // kind 5, byte 2 = 6, flag 0x80
  put({0x00, 0x70, 0x23, 0x00});                          // 1000 x 2048 + 274432 = 0x00237000
  expected.resize(140, 0x00);                             // no description
  put({'K', 'E', 'B', ' ', 'V', '1', '.', '0'});
  // The fixed fields end at 162. After them come 70 groups of five bytes: 162 + 350 = 512, the
  // header size checked below.
  put({0x00, 0x00, 0x00, 0x00});              // 148 to 151
  put({0x10, 0x00, 0x00, 0x00});              // 152 to 155
  put({0x01, 0x01, 0xFF, 0xFF, 0xFF, 0x00});  // 156 to 161
  put({0x10, 0x02, 0x00, 0x00, 0x41});        // the table's first group at 162
  // Groups 1 to 69 are all the same. Only the first group starts with 0x10 and ends with 0x41.
  for (int group = 1; group < 70; ++group)
    put({0x00, 0x02, 0x00, 0x00, 0x00});
  ASSERT_EQ(expected.size(), HEADER_SIZE);
  EXPECT_EQ(Bytes(header.begin(), header.end()), expected);
}

TEST(KebHeader, DescriptionIsCappedAt126BytesWithZeroBehind)
{
  // Only the first 126 bytes fit, at offsets 12 to 137. Offsets 138 and 139 stay zero before the
  // magic at 140.
  const std::string long_text(200, 'A');
  const auto header = BuildHeader(Form::Plain, 0, long_text);
  EXPECT_EQ(header[12 + 125], 'A');
  EXPECT_EQ(header[138], 0);
  EXPECT_EQ(header[139], 0);
}

TEST(KebRawBlock, RecordThenZeroFill)
{
  const auto block = BuildRawBlock(1000);
  ASSERT_EQ(block.size(), 9590u);
  // The record holds 0x10, then 1000 (0xE8 0x03) at byte 4, then 3 at byte 8, then 0x2776 = 10102
  // at bytes 9 to 12. 10102 is 512 + 9590, the end of this block when it follows the header. Bytes
  // 8 and 9 to 12 then land on 520 and 521 to 524, the fields the reading cases set.
  const Bytes record = {0x10, 0, 0, 0, 0xE8, 0x03, 0, 0, 0x03, 0x76, 0x27, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 16), record);
  EXPECT_TRUE(std::all_of(block.begin() + 16, block.end(), [](std::uint8_t b) { return b == 0; }));
}

struct ReadingCase
{
  const char* name;
  std::size_t length;  // bytes the file holds (the reader gets at most 768)
  std::uint8_t kind;
  std::uint8_t flag;
  bool good_magic;
  std::uint8_t compression;  // byte 520
  std::uint32_t offset;      // bytes 521 to 524
  ResultCode code;
  bool system_area;
  std::uint32_t data_offset;
};

class KebReading : public ::testing::TestWithParam<ReadingCase>
{
};

TEST_P(KebReading, AppliesTheRulesInOrder)
{
  const ReadingCase& c = GetParam();
  // The buffer is at least 768 bytes, so bytes 520 to 524 can be written even for a shorter case.
  // The resize below then cuts it to the case's length.
  Bytes file(std::max<std::size_t>(c.length, 768), 0);
  file[0] = c.kind;
  file[5] = c.flag;
  if (c.good_magic)
    std::copy_n("KEB V1.0", 8, file.begin() + 140);
  else
    std::copy_n("KEB V1.1", 8, file.begin() + 140);
  file[520] = c.compression;
  StoreU32(file, 521, c.offset);
  file.resize(c.length);

  const std::span<const std::uint8_t> bytes(file);
  // The header reader gets at most 512 bytes. The record reader is called only for a header that
  // passed and asks for it, and it gets at most 768 bytes.
  Reading reading = ReadHeader(bytes.first(std::min<std::size_t>(file.size(), 512)));
  if (reading.code == ResultCode::Done && reading.needs_record)
    reading = ReadRecord(reading, bytes.first(std::min<std::size_t>(file.size(), 768)));

  EXPECT_EQ(reading.code, c.code);
  if (c.code == ResultCode::Done)
  {
    EXPECT_EQ(reading.system_area, c.system_area);
    EXPECT_EQ(reading.data_offset, c.data_offset);
  }
}

// The cases below pin these rules. The flag must be exactly 0x80 for a system area. A bad magic is
// reported before the kind is looked at. The 8-byte magic at 140 needs at least 148 bytes. A
// record offset ending at 524 needs 525 bytes. The "as written" raw case uses the compression 3
// and offset 10102 that BuildRawBlock puts there.
INSTANTIATE_TEST_SUITE_P(
    Rules, KebReading,
    ::testing::Values(
        ReadingCase{"PlainWithSystemArea", 4096, 0, 0x80, true, 0, 0, ResultCode::Done, true, 512},
        ReadingCase{"PlainWithoutSystemArea", 4096, 0, 0x00, true, 0, 0, ResultCode::Done, false,
                    512},
        ReadingCase{"FlagMustBeExactly0x80", 4096, 0, 0x81, true, 0, 0, ResultCode::Done, false,
                    512},
        ReadingCase{"WrongMagicBeatsKind", 4096, 7, 0x80, false, 0, 0, ResultCode::NotExpectedKind,
                    false, 0},
        ReadingCase{"UnknownKind", 4096, 7, 0x80, true, 0, 0, ResultCode::NotUncompressed, false,
                    0},
        ReadingCase{"RawAsWrittenIsRefused", 20000, 5, 0x80, true, 3, 10102,
                    ResultCode::NotUncompressed, false, 0},
        ReadingCase{"RawUncompressedGivesItsOffset", 20000, 5, 0x80, true, 0, 0x01000000,
                    ResultCode::Done, true, 16777216},
        ReadingCase{"EmptyFile", 0, 0, 0, false, 0, 0, ResultCode::NotExpectedKind, false, 0},
        ReadingCase{"TooShortForTheMagic", 147, 0, 0x80, true, 0, 0, ResultCode::NotExpectedKind,
                    false, 0},
        ReadingCase{"JustHoldsTheMagic", 148, 0, 0x80, true, 0, 0, ResultCode::Done, true, 512},
        ReadingCase{"RawTooShortForTheRecord", 524, 5, 0x80, true, 0, 0,
                    ResultCode::NotUncompressed, false, 0},
        ReadingCase{"RawJustHoldsTheRecord", 525, 5, 0x80, true, 0, 600, ResultCode::Done, true,
                    600}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vavizi::keb
