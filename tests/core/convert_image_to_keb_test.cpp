// CD image to KEB image, over the fakes: every layout, both forms, the questions and every ending.
#include "core/keb_format.h"
#include "core/progress.h"
#include "support/conversion_rig.h"
#include "support/image_builder.h"
#include "support/keb_header_bytes.h"

#include <gtest/gtest.h>

namespace vavizi
{
namespace
{

using testing::Bytes;
using testing::ConversionRig;
using testing::DEFAULT_DESCRIPTION_CP932;

// Both paths name files in the rig's fake file system; each test adds its own source and sometimes
// a destination.
const std::string SOURCE = "/in/disc.iso";
const std::string DESTINATION = "/out/disc.KEB";

// Builds the expected plain image: the plain-form header with `image_size`, then the ISO bytes
// from offset 32768 (sector 16) up to the last whole 2048-byte sector, so the first 16 sectors and
// any partial tail are left out.
Bytes PlainKebOf(const Bytes& iso, std::int64_t image_size, std::string_view description)
{
  const Bytes header = testing::KebHeaderBytes(keb::Form::Plain,
                                               static_cast<std::uint32_t>(image_size), description);
  // Rounds the length down to whole sectors: 300 x 2048 + 100 bytes gives 614400, so the 100-byte
  // tail is dropped.
  const std::size_t whole = iso.size() / 2048 * 2048;
  // Sized before the header goes in: GCC 12 warns falsely of a read past the header otherwise.
  Bytes keb;
  keb.reserve(header.size() + whole - 32768);
  keb.assign(header.begin(), header.end());
  keb.insert(keb.end(), iso.begin() + 32768, iso.begin() + static_cast<std::ptrdiff_t>(whole));
  return keb;
}

// Runs each test once for each entry of SECTOR_LAYOUTS.
class EveryLayout : public ::testing::TestWithParam<SectorLayout>
{
};

TEST_P(EveryLayout, GivesThePlainImageOfTheSameData)
{
  const Bytes iso = testing::MakeIsoData(300);
  ConversionRig rig;
  // The same 2048-byte user data, wrapped in the layout under test, must give back the same plain
  // image whatever the sector size.
  rig.files.Add(SOURCE, testing::WrapInLayout(iso, GetParam()));
  ASSERT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::Done);
  // The image size in the header is 300 x 2048 for every layout, not the wrapped file's length.
  EXPECT_EQ(rig.files.Data(DESTINATION), PlainKebOf(iso, 300 * 2048, DEFAULT_DESCRIPTION_CP932));
  // A 512-byte header plus 300 - 16 = 284 sectors.
  EXPECT_EQ(rig.files.Data(DESTINATION).size(), 512u + 284 * 2048);
  // Only layout number 4 leads to a question, the raw-sectors one as the ordering test shows; the
  // rig's default answer still gives a plain image.
  EXPECT_EQ(rig.front.questions.size(), GetParam().number == 4 ? 1u : 0u);
  EXPECT_EQ(rig.front.descriptions_asked, 1);
  EXPECT_EQ(rig.front.percent_texts.back(), "(100%)");
}

// Names each instance after the layout's number, as Layout1, Layout2 and so on.
INSTANTIATE_TEST_SUITE_P(All, EveryLayout, ::testing::ValuesIn(SECTOR_LAYOUTS),
                         [](const auto& test)
                         { return "Layout" + std::to_string(test.param.number); });

TEST(ConvertImageToKeb, RawImageKeepsWholeSectors)
{
  const Bytes iso = testing::MakeIsoData(1000);
  const Bytes raw = testing::WrapInLayout(iso, SECTOR_LAYOUTS[3]);
  ConversionRig rig;
  // Answering Yes to the raw-sectors question keeps whole 2352-byte sectors rather than their
  // 2048-byte user data.
  rig.front.answers[Question::RawSectors] = true;
  rig.files.Add(SOURCE, raw);
  ASSERT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::Done);

  const Bytes& keb = rig.files.Data(DESTINATION);
  // A 10102-byte header, then 1000 - 16 = 984 sectors of 2352 bytes.
  ASSERT_EQ(keb.size(), 10102u + 984 * 2352);
  const Bytes header =
      testing::KebHeaderBytes(keb::Form::Raw, 1000 * 2048, DEFAULT_DESCRIPTION_CP932);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), keb.begin()));
  // Offset 516 holds the sector count of the whole image, 1000, including the 16 sectors that are
  // not stored.
  EXPECT_EQ(keb::LoadU32(keb, 516), 1000u);
  // The field that holds the image size in the plain form holds 2048000 + 274432 = 2322432 here.
  EXPECT_EQ(keb::LoadU32(keb, 8), 1000u * 2048 + 274432);
  // The stored sectors are the source's bytes from sector 16 on, unchanged.
  EXPECT_TRUE(std::equal(raw.begin() + 16 * 2352, raw.end(), keb.begin() + 10102));
}

TEST(ConvertImageToKeb, PlainImageOfLayout1KeepsTheFullLengthAsImageSize)
{
  Bytes iso = testing::MakeIsoData(300);
  // A 100-byte partial sector after 300 whole ones.
  iso.resize(iso.size() + 100, 0x55);
  ConversionRig rig;
  rig.files.Add(SOURCE, iso);
  ASSERT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::Done);
  const Bytes& keb = rig.files.Data(DESTINATION);
  // The header keeps the full length, 614500, though only whole sectors are stored.
  EXPECT_EQ(keb::LoadU32(keb, 8), 300u * 2048 + 100);
  EXPECT_EQ(keb.size(), 512u + 284 * 2048) << "the partial last sector is not stored";
}

TEST(ConvertImageToKeb, DescriptionIsStoredAsCp932CutAtAWholeCharacter)
{
  ConversionRig rig;
  rig.files.Add(SOURCE, testing::MakeIsoData(20));
  // 125 single-byte characters followed by characters that take two bytes each in CP932.
  rig.front.description = std::string(125, 'x') + "あいう";
  ASSERT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::Done);
  const Bytes& keb = rig.files.Data(DESTINATION);
  // The description starts at offset 12, so the last 'x' sits at 12 + 124.
  EXPECT_EQ(keb[12 + 124], 'x');
  EXPECT_EQ(keb[12 + 125], 0) << "the lead byte of あ would not fit with its trail byte";
}

TEST(ConvertImageToKeb, LengthLimits)
{
  ConversionRig rig;
  // One byte short of 17 sectors (32768 + 2048 = 34816).
  rig.files.Add(SOURCE, Bytes(34815, 0));
  EXPECT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::NotExpectedKind);
  EXPECT_EQ(rig.front.log.size(), 0u) << "refused before the progress bar is touched";

  // Exactly 17 sectors, all zero, is refused as well, and the progress bar stays at 0.
  rig.files.Add(SOURCE, Bytes(34816, 0));
  EXPECT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::NotExpectedKind);
  EXPECT_EQ(rig.front.bar_position, 0);

  // A reported length of 2 GiB is refused before any destination is created.
  rig.files.Add(SOURCE, testing::MakeIsoData(20)).reported_length = std::int64_t{1} << 31;
  EXPECT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::TooLarge);
  EXPECT_FALSE(rig.files.Has(DESTINATION));

  // Past 4 GiB, with the low 32 bits of the length those of an image that converts.
  const Bytes iso = testing::MakeIsoData(20);
  rig.files.Add(SOURCE, iso).reported_length =
      (std::int64_t{1} << 32) + static_cast<std::int64_t>(iso.size());
  EXPECT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::TooLarge);
  EXPECT_FALSE(rig.files.Has(DESTINATION));
}

TEST(ConvertImageToKeb, FreeSpaceBoundary)
{
  // With F = 10, 32256 + 1000 x F + 999 bytes fit and 32256 + 1000 x (F + 1) do not.
  for (const auto& [length, code] : {std::pair{32256 + 10000 + 999, ResultCode::Done},
                                     std::pair{32256 + 11000, ResultCode::NoSpace}})
  {
    ConversionRig rig;
    Bytes iso = testing::MakeIsoData(21);
    // Grows 21 sectors of ISO data to 43255 or 43256 bytes with zeros.
    iso.resize(static_cast<std::size_t>(length), 0);
    rig.files.Add(SOURCE, iso);
    // Free space is counted in thousands of bytes.
    rig.state.destination_free_space = 10;
    EXPECT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), code) << length;
  }
}

// A raw image keeps whole sectors behind its larger header: once the user has chosen it, the room
// check counts that image, not the plain one.
TEST(ConvertImageToKeb, RawImageFreeSpaceBoundary)
{
  constexpr int SECTORS = 40;
  // The raw image's length: the 10102-byte header plus 24 sectors of 2352 bytes, 66550 bytes, so
  // raw_room is 66.
  const std::int64_t raw_length =
      keb::RAW_DATA_OFFSET + std::int64_t{SECTORS - 16} * SECTOR_LAYOUTS[3].sector_size;
  const std::int64_t raw_room = raw_length / 1000;
  struct Case
  {
    std::int64_t free_space;
    bool raw;
    ResultCode code;
  };
  // 66 free fits the raw image, 65 does not; the same 65 still fits the smaller plain image when
  // the user answers No.
  for (const Case& c :
       {Case{raw_room, true, ResultCode::Done}, Case{raw_room - 1, true, ResultCode::NoSpace},
        Case{raw_room - 1, false, ResultCode::Done}})
  {
    ConversionRig rig;
    rig.files.Add(SOURCE, testing::WrapInLayout(testing::MakeIsoData(SECTORS), SECTOR_LAYOUTS[3]));
    rig.front.answers[Question::RawSectors] = c.raw;
    rig.state.destination_free_space = c.free_space;
    EXPECT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), c.code)
        << "free " << c.free_space << (c.raw ? " raw" : " plain");
    if (c.code == ResultCode::Done)
    {
      // A plain result is the 512-byte header plus 24 sectors of 2048 bytes.
      EXPECT_EQ(static_cast<std::int64_t>(rig.files.Data(DESTINATION).size()),
                c.raw ? raw_length : std::int64_t{keb::HEADER_SIZE} + (SECTORS - 16) * 2048);
    }
    else
    {
      EXPECT_FALSE(rig.files.Has(DESTINATION));
    }
  }
}

TEST(ConvertImageToKeb, QuestionsComeInOrderRawSystemAreaDescription)
{
  Bytes iso = testing::MakeIsoData(40);
  // A nonzero byte inside the first 16 sectors is what brings the system-area question.
  iso[100] = 1;
  ConversionRig rig;
  rig.files.Add(SOURCE, testing::WrapInLayout(iso, SECTOR_LAYOUTS[3]));
  // Yes to the system area lets the run go on; raw sectors keep the rig's default answer, which
  // gives the plain form.
  rig.front.answers[Question::SystemArea] = true;
  ASSERT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::Done);
  EXPECT_EQ(rig.front.questions,
            (std::vector<Question>{Question::RawSectors, Question::SystemArea}));
  // Even after Yes, only sectors 16 to 39 are stored.
  EXPECT_EQ(rig.files.Data(DESTINATION).size(), 512u + 24 * 2048) << "No to raw: a plain image";
  const auto& log = rig.front.log;
  // Gives the index of the first matching log entry, or the log's length when there is none.
  const auto at = [&log](const std::string& entry)
  { return std::find(log.begin(), log.end(), entry) - log.begin(); };
  EXPECT_LT(at("ask raw sectors"), at("ask system area"));
  EXPECT_LT(at("ask system area"), at("description"));
}

// Each case makes the run end with Aborted before the destination is opened for writing.
struct StopCase
{
  const char* name;
  bool system_area_data;
  bool answer_system_area;
  bool cancel_description;
};

class ImageToKebStopsBeforeWriting : public ::testing::TestWithParam<StopCase>
{
};

TEST_P(ImageToKebStopsBeforeWriting, ExistingDestinationUnchanged)
{
  const StopCase& c = GetParam();
  Bytes iso = testing::MakeIsoData(40);
  // The last byte of the system area, the end of sector 15.
  if (c.system_area_data)
    iso[32767] = 9;
  ConversionRig rig;
  rig.files.Add(SOURCE, iso);
  // A 777-byte file already at the destination, which must survive the aborted run byte for byte.
  const Bytes old = testing::Pattern(777, 1);
  rig.files.Add(DESTINATION, old);
  rig.front.answers[Question::SystemArea] = c.answer_system_area;
  // No description means the description dialog was cancelled.
  if (c.cancel_description)
    rig.front.description = std::nullopt;
  EXPECT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::Aborted);
  EXPECT_EQ(rig.files.Data(DESTINATION), old);
}

// One run answers No to a nonempty system area; the other has an empty system area but cancels the
// description.
INSTANTIATE_TEST_SUITE_P(Cases, ImageToKebStopsBeforeWriting,
                         ::testing::Values(StopCase{"SystemAreaNo", true, false, false},
                                           StopCase{"DialogCancelled", false, true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Faults in every step of a run, in the layouts copied unchanged and in those whose user data are
// written from inside larger sectors: the run that fails gives the code, and what had been written
// is the image's beginning, never bytes out of place.
TEST(ConvertImageToKeb, FaultsDuringTheCopy)
{
  struct Case
  {
    const char* name;
    int layout;  // 1 to 4
    // Source byte offset at which reading fails; -1 for none.
    std::int64_t read_fails_at;
    // Bytes the destination takes before a write fails; -1 for no limit.
    std::int64_t write_limit;
    bool close_fails;
    ResultCode code;
  };
  const Case cases[] = {
      {"ReadErrorInSectorK", 1, 32768 + 45 * 2048 + 1, -1, false, ResultCode::ReadError},
      {"ReadErrorInTheProbe", 1, 32770, -1, false, ResultCode::ReadError},
      {"ReadErrorInTheSystemArea", 1, 2048 * 3, -1, false, ResultCode::ReadError},
      {"ShortWriteAtSectorK", 1, -1, 512 + 47 * 2048 + 100, false, ResultCode::WriteError},
      {"HeaderWriteFails", 1, -1, 100, false, ResultCode::WriteError},
      {"CloseLosesData", 1, -1, -1, true, ResultCode::WriteError},
      {"Mode2ReadErrorInSectorK", 2, (16 + 45) * 2336 + 9, -1, false, ResultCode::ReadError},
      {"Mode2ShortWriteAtSectorK", 2, -1, 512 + 47 * 2048 + 100, false, ResultCode::WriteError},
      {"RawMode1ReadErrorInSectorK", 3, (16 + 45) * 2352 + 17, -1, false, ResultCode::ReadError},
      {"RawMode1ShortWriteAtSectorK", 3, -1, 512 + 47 * 2048 + 100, false, ResultCode::WriteError},
      {"RawMode1WriteFailsAtARunsEnd", 3, -1, 512 + 60 * 2048, false, ResultCode::WriteError},
      {"XaShortWriteAtSectorK", 4, -1, 512 + 47 * 2048 + 100, false, ResultCode::WriteError},
      {"XaCloseLosesData", 4, -1, -1, true, ResultCode::WriteError},
  };
  // 30 sectors a run.
  const Bytes iso = testing::MakeIsoData(3000);
  // Whatever a failed run wrote must be a prefix of this image.
  const Bytes keb = PlainKebOf(iso, 3000 * 2048, DEFAULT_DESCRIPTION_CP932);
  for (const Case& c : cases)
  {
    ConversionRig rig;
    const Bytes source = testing::WrapInLayout(iso, SECTOR_LAYOUTS[c.layout - 1]);
    auto& node = rig.files.Add(SOURCE, source);
    if (c.read_fails_at >= 0)
      node.read_fails_at = c.read_fails_at;
    if (c.write_limit >= 0)
      rig.files.write_faults[DESTINATION].write_limit = c.write_limit;
    // Set for every case, so cases without a close fault clear it explicitly.
    rig.files.write_faults[DESTINATION].close_fails = c.close_fails;
    EXPECT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), c.code) << c.name;
    EXPECT_EQ(rig.files.Data(SOURCE), source) << c.name;
    EXPECT_FALSE(rig.front.running) << c.name;
    // No path through the failures closes the destination twice.
    EXPECT_EQ(rig.files.double_close_count, 0) << c.name;
    // A failed run leaves no destination; the bytes it had written are kept in `discarded` for the
    // checks below.
    EXPECT_FALSE(rig.files.Has(DESTINATION)) << c.name;
    const Bytes& written = rig.files.discarded[DESTINATION];
    EXPECT_TRUE(written.size() <= keb.size() &&
                std::equal(written.begin(), written.end(), keb.begin()))
        << c.name;
    // With a limit, exactly that many bytes were written before the fault.
    if (c.write_limit > 0)
    {
      EXPECT_EQ(written.size(), static_cast<std::size_t>(c.write_limit)) << c.name;
    }
  }
}

TEST(ConvertImageToKeb, AbortLeavesTheSectorsWrittenSoFar)
{
  ConversionRig rig;
  rig.files.Add(SOURCE, testing::MakeIsoData(100));
  // The callback receives the count of calls so far; at the sixth the user asks to stop.
  rig.front.on_process_events = [&rig](int call)
  {
    if (call == 6)
      rig.front.abort_requested = true;
  };
  EXPECT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::Aborted);
  // The header plus six sectors had been written before the stop.
  EXPECT_EQ(rig.files.discarded[DESTINATION].size(), 512u + 6 * 2048);
  EXPECT_FALSE(rig.files.Has(DESTINATION)) << "a stopped run leaves no image";
  EXPECT_FALSE(rig.front.running);
}

TEST(ConvertImageToKeb, DestinationLinkedToTheSourceIsRefused)
{
  ConversionRig rig;
  const Bytes iso = testing::MakeIsoData(30);
  rig.files.Add(SOURCE, iso);
  // The destination path names the very file the source path names.
  rig.files.Link(DESTINATION, SOURCE);
  EXPECT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::CannotOpen);
  EXPECT_EQ(rig.files.Data(SOURCE), iso);
}

TEST(ConvertImageToKeb, SourceChangingDuringTheRun)
{
  // A source that shrinks is a read error; one that grows gives the image of what it held at the
  // start, matching the image size in the header.
  const Bytes iso = testing::MakeIsoData(60);
  for (const bool shrink : {true, false})
  {
    ConversionRig rig;
    auto& node = rig.files.Add(SOURCE, iso);
    // At the fifth call the source is cut to 30 sectors or grown to 90 with 0x77 bytes.
    rig.front.on_process_events = [&node, shrink](int call)
    {
      if (call == 5)
        node.data.resize(shrink ? 30 * 2048 : 90 * 2048, 0x77);
    };
    EXPECT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION),
              shrink ? ResultCode::ReadError : ResultCode::Done);
    if (!shrink)
    {
      // Growth is ignored: the image holds the 60 sectors present at the start.
      EXPECT_EQ(rig.files.Data(DESTINATION), PlainKebOf(iso, 60 * 2048, DEFAULT_DESCRIPTION_CP932));
    }
  }
}

// Every whole percentage from `first` to 100.
std::vector<int> PercentsFrom(int first)
{
  std::vector<int> percents;
  for (int percent = first; percent <= 100; ++percent)
    percents.push_back(percent);
  return percents;
}

// The copy moves runs of sectors, yet every percentage a copy sector by sector shows is shown once,
// in order, up to 100, whatever the run length the image's size gives; and the image is the same.
TEST(ConvertImageToKeb, RunsShowEveryPercentOnceInOrder)
{
  struct Case
  {
    int sectors;
    // What a copy sector by sector shows from sector 16 on: each new whole percentage of
    // position / size (40 sectors: 2.5 % a sector from 40 %; 700: 1/7 % from 2 %).
    std::vector<int> percents;
  };
  // Sector 16 of 40 is 40 %, of 700 is 2 % (16 / 700 = 2.28), and of 9000 is 0 %, which is where
  // each list starts.
  const Case cases[] = {
      {40, {40, 42, 45, 47, 50, 52, 55, 57, 60, 62, 65, 67, 70,
            72, 75, 77, 80, 82, 85, 87, 90, 92, 95, 97, 100}},
      {700, PercentsFrom(2)},
      {9000, PercentsFrom(0)},
  };
  for (const Case& c : cases)
  {
    // A plain ISO and a 2352-byte layout, so runs are taken both from whole files and from inside
    // larger sectors.
    for (const SectorLayout& layout : {SECTOR_LAYOUTS[0], SECTOR_LAYOUTS[3]})
    {
      const Bytes iso = testing::MakeIsoData(c.sectors);
      ConversionRig rig;
      rig.files.Add(SOURCE, testing::WrapInLayout(iso, layout));
      ASSERT_EQ(rig.RunImageToKeb(SOURCE, DESTINATION), ResultCode::Done);
      EXPECT_TRUE(rig.files.Data(DESTINATION) ==
                  PlainKebOf(iso, std::int64_t{c.sectors} * 2048, DEFAULT_DESCRIPTION_CP932))
          << c.sectors;
      std::vector<std::string> expected = {"(  0%)"};  // shown before the layout is probed
      for (const int percent : c.percents)
        expected.push_back(PercentText(percent));
      // Any repeated, skipped or out-of-order percentage breaks the equality.
      EXPECT_EQ(rig.front.percent_texts, expected)
          << c.sectors << " sectors of " << layout.sector_size;
    }
  }
}

}  // namespace
}  // namespace vavizi
