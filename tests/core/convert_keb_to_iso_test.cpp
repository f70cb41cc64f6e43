// KEB image to ISO image, over the fakes: the image produced, and every way the routine ends.
#include "support/conversion_rig.h"
#include "support/image_builder.h"
#include "support/system_error_printing.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace vavizi
{
namespace
{

using testing::Bytes;
using testing::ConversionRig;

// Both paths name files in the rig's fake file system.
const std::string SOURCE = "/in/disc.keb";
const std::string DESTINATION = "/out/disc.ISO";

// `blocks` x 2048 bytes of the pattern seeded with 7.
Bytes Stored(int blocks)
{
  return testing::Pattern(static_cast<std::size_t>(blocks) * 2048, 7);
}

class ConvertKebToIsoTest : public ::testing::Test
{
protected:
  // Every test in this fixture answers Yes to the start question unless it sets another answer.
  void SetUp() override { rig.front.answers[Question::Start] = true; }
  ConversionRig rig;
};

TEST_F(ConvertKebToIsoTest, RestoresTheSystemAreaThenCopiesEveryBlock)
{
  // Built with the image builder's defaults, under which the run restores the 16 system-area
  // sectors.
  const Bytes data = Stored(284);
  rig.files.Add(SOURCE, testing::MakeKebImage(data));
  ASSERT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::Done);

  // The restored system area is 32768 zero bytes, followed by every stored block.
  Bytes expected(32768, 0);
  expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(rig.files.Data(DESTINATION), expected);
  EXPECT_EQ(rig.front.percent_texts.back(), "(100%)");
  EXPECT_EQ(rig.front.bar_position, 100);
  EXPECT_FALSE(rig.front.running);
  EXPECT_FALSE(rig.front.running);
}

TEST_F(ConvertKebToIsoTest, WithoutTheFlagOnlyTheStoredData)
{
  const Bytes data = Stored(284);
  // Kind 0 and a flag byte of 0: no system area is prepended, so the output is the stored data
  // alone.
  rig.files.Add(SOURCE, testing::MakeKebImage(data, 0, 0x00));
  ASSERT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::Done);
  EXPECT_EQ(rig.files.Data(DESTINATION), data);
}

TEST_F(ConvertKebToIsoTest, ShortLastBlockIsPaddedWithZeros)
{
  Bytes data = Stored(3);
  // Two whole blocks and 100 bytes of a third.
  data.resize(2 * 2048 + 100);
  rig.files.Add(SOURCE, testing::MakeKebImage(data, 0, 0x00));
  ASSERT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::Done);
  Bytes expected = data;
  // The last block is filled out to 2048 bytes with zeros.
  expected.resize(3 * 2048, 0);
  EXPECT_EQ(rig.files.Data(DESTINATION), expected);
}

TEST_F(ConvertKebToIsoTest, HeaderOnlyGivesSixteenZeroSectors)
{
  // No stored data: the output is the 16 zero sectors and the only percentage shown is 100.
  rig.files.Add(SOURCE, testing::MakeKebImage({}));
  ASSERT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::Done);
  EXPECT_EQ(rig.files.Data(DESTINATION), Bytes(32768, 0));
  EXPECT_EQ(rig.front.percent_texts, std::vector<std::string>{"(100%)"});
}

TEST_F(ConvertKebToIsoTest, RawKindWithUncompressedRecordCopiesFromItsOffset)
{
  // Kind 5 needs a record at offset 520; byte 520 is its kind, 0 for uncompressed, then the data
  // offset follows.
  Bytes image = testing::MakeKebImage({}, 5);
  // Zeros up to offset 700, where the stored blocks are appended.
  image.resize(700, 0);
  image[520] = 0;
  image[521] = 0xBC;  // data offset 700
  image[522] = 0x02;
  const Bytes data = Stored(2);
  image.insert(image.end(), data.begin(), data.end());
  rig.files.Add(SOURCE, image);
  ASSERT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::Done);
  Bytes expected(32768, 0);
  expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(rig.files.Data(DESTINATION), expected);
}

TEST_F(ConvertKebToIsoTest, RawKindWhoseDataFollowsTheHeaderStartsAt512)
{
  // Reading the record has moved the file to 768; the data still starts at 512.
  Bytes image = testing::MakeKebImage(Stored(3), 5);
  const std::uint8_t record[] = {0, 0x00, 0x02, 0x00, 0x00};  // kind 0 and offset 512
  std::copy(std::begin(record), std::end(record), image.begin() + 520);
  rig.files.Add(SOURCE, image);
  ASSERT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::Done);
  Bytes expected(32768, 0);
  // The data taken from 512 include the record's own bytes at 520, because the record lies inside
  // the stored data.
  expected.insert(expected.end(), image.begin() + 512, image.end());
  EXPECT_EQ(rig.files.Data(DESTINATION), expected);
}

TEST_F(ConvertKebToIsoTest, FreeSpaceBoundary)
{
  // (512 + 284 x 2048 + 32256) / 1000 = 614.
  rig.files.Add(SOURCE, testing::MakeKebImage(Stored(284)));
  rig.state.destination_free_space = 613;
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::NoSpace);
  EXPECT_FALSE(rig.files.Has(DESTINATION));
  rig.state.destination_free_space = 614;
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::Done);
}

TEST_F(ConvertKebToIsoTest, TerabytesFreeNeverFailTheCheck)
{
  rig.files.Add(SOURCE, testing::MakeKebImage(Stored(4)));
  // 3'000'000'000 thousand bytes; too large for a signed 32-bit int.
  rig.state.destination_free_space = 3'000'000'000;  // 3 TB, negative in 32 bits
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::Done);
}

struct RefusalCase
{
  const char* name;
  Bytes image;
  std::int64_t free_space;
  ResultCode code;
};

class KebToIsoRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(KebToIsoRefusal, LeavesAnExistingDestinationUntouched)
{
  const RefusalCase& c = GetParam();
  ConversionRig rig;
  rig.front.answers[Question::Start] = true;
  rig.files.Add(SOURCE, c.image);
  const Bytes old = testing::Pattern(5000, 3);
  rig.files.Add(DESTINATION, old);
  // Set so no start question is asked; each refusal must come before any question and before the
  // copy loop's events.
  rig.state.confirmed = 1;
  rig.state.destination_free_space = c.free_space;
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), c.code);
  EXPECT_EQ(rig.files.Data(DESTINATION), old);
  EXPECT_TRUE(rig.front.questions.empty());
  EXPECT_EQ(rig.front.process_events_count, 0);
}

// Sets one byte, first growing the image with zeros when it is too short to hold it.
Bytes WithByte(Bytes image, std::size_t at, std::uint8_t value)
{
  if (image.size() <= at)
    image.resize(at + 1, 0);
  image[at] = value;
  return image;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KebToIsoRefusal,
    ::testing::Values(
        RefusalCase{"WrongMagic", testing::MakeKebImage(Stored(2), 0, 0x80, "KEB V2.0"), 1000,
                    ResultCode::NotExpectedKind},
        RefusalCase{"WrongMagicWithoutRoomIsNoSpace",
                    testing::MakeKebImage(Stored(2), 7, 0x80, "NOTAKEB!"), 0, ResultCode::NoSpace},
        RefusalCase{"EmptyFile", {}, 1000, ResultCode::NotExpectedKind},
        RefusalCase{"TruncatedHeader", Bytes(100, 0), 1000, ResultCode::NotExpectedKind},
        RefusalCase{"UnknownKind", testing::MakeKebImage(Stored(2), 3), 1000,
                    ResultCode::NotUncompressed},
        RefusalCase{"RawAsWritten", WithByte(testing::MakeKebImage(Stored(2), 5), 520, 3), 1000,
                    ResultCode::NotUncompressed},
        RefusalCase{"RawCutBeforeItsRecord", testing::MakeKebImage({}, 5), 1000,
                    ResultCode::NotUncompressed}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ConvertKebToIsoTest, StartQuestionNoCreatesNothing)
{
  rig.files.Add(SOURCE, testing::MakeKebImage(Stored(2)));
  rig.front.answers[Question::Start] = false;
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::Aborted);
  EXPECT_EQ(rig.front.questions, std::vector<Question>{Question::Start});
  EXPECT_FALSE(rig.files.Has(DESTINATION));
}

TEST_F(ConvertKebToIsoTest, ConfirmedOverwriteAsksNoStartQuestion)
{
  rig.files.Add(SOURCE, testing::MakeKebImage(Stored(2)));
  // An overwrite confirmed beforehand skips the start question.
  rig.state.confirmed = 1;
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::Done);
  EXPECT_TRUE(rig.front.questions.empty());
}

TEST_F(ConvertKebToIsoTest, DestinationThatCannotBeCreated)
{
  rig.files.Add(SOURCE, testing::MakeKebImage(Stored(2)));
  // The fake refuses to create this path, failing with EACCES.
  rig.files.refuse_write.insert(DESTINATION);
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::CannotOpen);
  EXPECT_EQ(rig.state.notes.system_error, ErrnoError(EACCES))
      << "the reason is kept for the terminal";
  EXPECT_FALSE(rig.files.Has(DESTINATION));
}

TEST_F(ConvertKebToIsoTest, DestinationThatIsTheSourceIsRefusedUntouched)
{
  const Bytes image = testing::MakeKebImage(Stored(3));
  rig.files.Add(SOURCE, image);
  rig.files.Link(DESTINATION, SOURCE);
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::CannotOpen);
  EXPECT_EQ(rig.files.Data(SOURCE), image);
}

TEST_F(ConvertKebToIsoTest, WriteErrorInTheSystemAreaOrABlock)
{
  // 5000 stops the destination inside the system area; 32768 + 3 x 2048 + 1 stops it one byte into
  // the fourth block.
  for (const std::int64_t limit : {std::int64_t{5000}, std::int64_t{32768 + 3 * 2048 + 1}})
  {
    ConversionRig one;
    one.front.answers[Question::Start] = true;
    one.files.Add(SOURCE, testing::MakeKebImage(Stored(10)));
    one.files.write_faults[DESTINATION].write_limit = limit;
    EXPECT_EQ(one.RunKebToIso(SOURCE, DESTINATION), ResultCode::WriteError) << limit;
    EXPECT_FALSE(one.front.running) << "the run is over";
  }
}

TEST_F(ConvertKebToIsoTest, ReadErrorIsNeverAFinishedFile)
{
  // The read fails 10 bytes into stored block 4, after the system area and four whole blocks have
  // been written.
  rig.files.Add(SOURCE, testing::MakeKebImage(Stored(10))).read_fails_at = 512 + 4 * 2048 + 10;
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::ReadError);
  EXPECT_FALSE(rig.files.Has(DESTINATION));
  EXPECT_EQ(rig.files.discarded[DESTINATION].size(), 32768u + 4 * 2048);
}

TEST_F(ConvertKebToIsoTest, SourceOf2GiBIsRefusedBeforeAnythingIsWritten)
{
  // A reported length of 2 GiB is refused before the destination is created.
  rig.files.Add(SOURCE, testing::MakeKebImage(Stored(1))).reported_length = std::int64_t{1} << 31;
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::TooLarge);
  EXPECT_FALSE(rig.files.Has(DESTINATION));
}

TEST_F(ConvertKebToIsoTest, SourcePast4GiBIsRefusedNotTakenForItsLow32Bits)
{
  const Bytes keb = testing::MakeKebImage(Stored(1));
  // Its low 32 bits equal the real size of a file that converts, yet it must still be refused.
  rig.files.Add(SOURCE, keb).reported_length =
      (std::int64_t{1} << 32) + static_cast<std::int64_t>(keb.size());
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::TooLarge);
  EXPECT_FALSE(rig.files.Has(DESTINATION));
}

TEST_F(ConvertKebToIsoTest, AbortStopsAfterTheSectorInFlight)
{
  rig.files.Add(SOURCE, testing::MakeKebImage(Stored(50)));
  // The user asks to stop at the third call.
  rig.front.on_process_events = [this](int call)
  {
    if (call == 3)
      rig.front.abort_requested = true;
  };
  EXPECT_EQ(rig.RunKebToIso(SOURCE, DESTINATION), ResultCode::Aborted);
  // The block whose read follows the click is still copied, and then all is discarded.
  EXPECT_EQ(rig.files.discarded[DESTINATION].size(), 32768u + 3 * 2048);
  EXPECT_FALSE(rig.files.Has(DESTINATION));
  EXPECT_FALSE(rig.front.running);
}

TEST_F(ConvertKebToIsoTest, SourceChangingDuringTheRun)
{
  const Bytes data = Stored(40);
  for (const bool shrink : {true, false})
  {
    ConversionRig one;
    one.front.answers[Question::Start] = true;
    // Kind 0 and flag 0, so the output is the stored data alone.
    auto& node = one.files.Add(SOURCE, testing::MakeKebImage(data, 0, 0x00));
    one.front.on_process_events = [&node, shrink](int call)
    {
      if (call == 5)
        node.data.resize(shrink ? 512 + 10 * 2048 : 512 + 80 * 2048, 0x77);
    };
    EXPECT_EQ(one.RunKebToIso(SOURCE, DESTINATION),
              shrink ? ResultCode::ReadError : ResultCode::Done);
    if (!shrink)
    {
      // Growth is ignored: the output holds only the 40 blocks present at the start.
      EXPECT_EQ(one.files.Data(DESTINATION), data);
    }
  }
}

}  // namespace
}  // namespace vavizi
