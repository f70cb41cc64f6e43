// The conversion command over the fakes: the checks before a run, the overwrite question, the
// outcome it returns and shows for every ending, and the closing of files.
#include "core/keb_format.h"
#include "core/messages.h"
#include "core/sector_layout.h"
#include "support/cd_sector_builder.h"
#include "support/conversion_rig.h"
#include "support/image_builder.h"
#include "support/keb_header_bytes.h"
#include "support/system_error_printing.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace vavizi
{
namespace
{

using testing::Bytes;
using testing::ConversionRig;
using testing::OnThisSystem;

// With no source selected the command ends before any file is opened: its one message is shown at
// once, no percentage is ever shown, and the title stays "VAVIZI" only, so no run was started.
TEST(ConversionCommand, NothingSelected)
{
  ConversionRig rig;
  const ConversionOutcome outcome = ConversionCommand(rig.context, {std::nullopt, "/out"});
  EXPECT_EQ(outcome.result, ResultCode::NothingSelected);
  EXPECT_EQ(outcome.message, "ファイルが選択されていません");
  EXPECT_EQ(rig.front.messages, std::vector<std::string>{outcome.message});
  EXPECT_EQ(rig.front.messages_at_once, std::vector<bool>{true}) << "shown at once";
  EXPECT_TRUE(rig.front.percent_texts.empty());
  EXPECT_EQ(rig.front.titles, std::vector<std::string>{"VAVIZI"});
  EXPECT_EQ(rig.files.open_count, 0);
}

// One refused source: name becomes the test's name, path is handed to RunCommand, and result and
// message are what the command must return and show.
struct RefusedSource
{
  const char* name;
  const char* path;
  ResultCode result;
  const char* message;
};

class CommandRefusesSource : public ::testing::TestWithParam<RefusedSource>
{
};

// A refused source still starts a run: the title goes to TITLE_START and back to "VAVIZI", the
// percentage shows once at 0, and command_running is cleared again, while nothing is opened.
TEST_P(CommandRefusesSource, WithItsMessageAndNothingOpen)
{
  ConversionRig rig;
  const ConversionOutcome outcome = rig.RunCommand(GetParam().path);
  EXPECT_EQ(outcome.result, GetParam().result);
  EXPECT_EQ(outcome.message, GetParam().message);
  EXPECT_EQ(rig.front.Message(), GetParam().message);
  EXPECT_EQ(rig.front.titles.back(), "VAVIZI");
  EXPECT_EQ(rig.front.titles.front(), text::TITLE_START);
  EXPECT_EQ(rig.front.percent_texts, std::vector<std::string>{"(  0%)"});
  EXPECT_EQ(rig.front.bar_position, 0);
  EXPECT_EQ(rig.files.open_count, 0);
  EXPECT_FALSE(rig.state.command_running);
}

// The extension runs from the first dot of the last path component to its end, in capitals
// ("disc.old.iso" gives .OLD.ISO), and a dot in a folder name counts for nothing. An empty path is
// NoExtension. "Missing" has an accepted extension, so the refusal comes only from opening.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandRefusesSource,
    ::testing::Values(RefusedSource{"NoDot", "/in/disc", ResultCode::NoExtension,
                                    "拡張子が有りません"},
                      RefusedSource{"NothingSelectedInTheList", "", ResultCode::NoExtension,
                                    "拡張子が有りません"},
                      RefusedSource{"TwoDots", "/in/disc.old.iso", ResultCode::WrongExtension,
                                    "拡張子(.OLD.ISO)は違っています"},
                      RefusedSource{"OtherExtension", "/in/disc.bin", ResultCode::WrongExtension,
                                    "拡張子(.BIN)は違っています"},
                      RefusedSource{"DotInTheFolderOnly", "/in/cd.images/disc",
                                    ResultCode::NoExtension, "拡張子が有りません"},
                      RefusedSource{"Missing", "/in/gone.iso", ResultCode::SourceCannotOpen,
                                    "ﾌｧｲﾙ(/in/gone.iso)がｵｰﾌﾟﾝ出来ません"}),
    [](const auto& test) { return std::string(test.param.name); });

// An ISO source becomes a KEB in the chosen folder: the destination is folder plus base name plus
// ".KEB". Three messages are shown at once, in order: the start, the destination being written,
// and the result. Every opened file is closed once.
TEST(ConversionCommand, SuccessReturnsAndShowsTheDestination)
{
  ConversionRig rig;
  rig.files.Add("/in/disc.iso", testing::MakeIsoData(40));
  const ConversionOutcome outcome = rig.RunCommand("/in/disc.iso");
  EXPECT_EQ(outcome.result, ResultCode::Done);
  EXPECT_EQ(outcome.direction, Direction::ImageToKeb);
  EXPECT_EQ(outcome.destination_path, OnThisSystem("/out/disc.KEB"));
  EXPECT_EQ(outcome.message, "ﾌｧｲﾙ(" + OnThisSystem("/out/disc.KEB") + ")が出来ました");
  EXPECT_EQ(rig.front.messages,
            (std::vector<std::string>{
                "変換中", "ﾌｧｲﾙ(" + OnThisSystem("/out/disc.KEB") + ")に変換中", outcome.message}));
  EXPECT_EQ(rig.front.messages_at_once, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(rig.front.titles.back(), "VAVIZI");
  EXPECT_EQ(rig.files.close_count, rig.files.open_count);
  EXPECT_EQ(rig.files.unclosed_count, 0);
  EXPECT_EQ(rig.files.double_close_count, 0);
}

// The destination is built before the source's contents are judged: each source here is 100 zero
// bytes, yet destination_path and the second message already name the new file. A folder of "/" or
// one with a trailing slash gives a single separator, and only the file name's extension is
// replaced.
TEST(ConversionCommand, DestinationPathFromFolderBaseAndNewExtension)
{
  struct Case
  {
    const char* source;
    const char* folder;
    const char* destination;
  };
  const Case cases[] = {
      {"/in/disc.keb", "/out", "/out/disc.ISO"},
      {"/in/disc.KEB", "/", "/disc.ISO"},
      {"/in/disc.Keb", "/out.2/", "/out.2/disc.ISO"},
      {"/in/cd.images/disc.img", "/out", "/out/disc.KEB"},
  };
  for (const Case& c : cases)
  {
    ConversionRig rig;
    rig.files.Add(c.source, Bytes(100, 0));
    const ConversionOutcome outcome =
        ConversionCommand(rig.context, {c.source, OnThisSystem(c.folder)});
    EXPECT_EQ(outcome.destination_path, OnThisSystem(c.destination)) << c.source;
    EXPECT_EQ(rig.front.messages[1], "ﾌｧｲﾙ(" + OnThisSystem(c.destination) + ")に変換中")
        << c.source;
  }
}

// A .keb extension in any case selects KebToIso; the start question is answered yes so that the
// run goes on.
TEST(ConversionCommand, KebSourceOfAnyCaseBecomesIso)
{
  for (const char* name : {"/in/disc.keb", "/in/disc.KEB", "/in/disc.Keb"})
  {
    ConversionRig rig;
    rig.files.Add(name, testing::MakeKebImage(testing::Pattern(4096, 1)));
    rig.front.answers[Question::Start] = true;
    const ConversionOutcome outcome = rig.RunCommand(name);
    EXPECT_EQ(outcome.result, ResultCode::Done) << name;
    EXPECT_EQ(outcome.direction, Direction::KebToIso) << name;
    EXPECT_EQ(outcome.message, "ﾌｧｲﾙ(" + OnThisSystem("/out/disc.ISO") + ")が出来ました") << name;
    EXPECT_EQ(rig.files.unclosed_count, 0);
  }
}

// With the overwrite question left unanswered the run is aborted before writing, and the old
// destination keeps its 1000 bytes.
TEST(ConversionCommand, OverwriteNoLeavesTheOldFile)
{
  ConversionRig rig;
  rig.files.Add("/in/disc.keb", testing::MakeKebImage(testing::Pattern(4096, 1)));
  const Bytes old = testing::Pattern(1000, 9);
  rig.files.Add(OnThisSystem("/out/disc.ISO"), old);
  const ConversionOutcome outcome = rig.RunCommand("/in/disc.keb");
  EXPECT_EQ(rig.front.questions, std::vector<Question>{Question::Overwrite});
  EXPECT_EQ(outcome.result, ResultCode::Aborted);
  EXPECT_EQ(outcome.message, "変換を中止しました");
  EXPECT_EQ(rig.files.Data(OnThisSystem("/out/disc.ISO")), old);
  EXPECT_EQ(rig.files.close_count, rig.files.open_count);
}

// A yes to overwrite is the only question asked. The new ISO is 16 sectors of 2048 (32768 bytes)
// ahead of the KEB's 4096 data bytes: 36864 bytes.
TEST(ConversionCommand, OverwriteYesSkipsTheStartQuestion)
{
  ConversionRig rig;
  rig.files.Add("/in/disc.keb", testing::MakeKebImage(testing::Pattern(4096, 1)));
  rig.files.Add(OnThisSystem("/out/disc.ISO"), testing::Pattern(1000, 9));
  rig.front.answers[Question::Overwrite] = true;
  EXPECT_EQ(rig.RunCommand("/in/disc.keb").result, ResultCode::Done);
  EXPECT_EQ(rig.front.questions, std::vector<Question>{Question::Overwrite});
  EXPECT_EQ(rig.files.Data(OnThisSystem("/out/disc.ISO")).size(), 32768u + 4096);
}

// Each failure found while reading or sizing ends with its own message, not shown at once, and
// with every opened file closed. Free space of 0 is what turns a valid ISO into NoSpace.
TEST(ConversionCommand, RoutineFailuresEndWithTheirMessageAndEveryFileClosed)
{
  struct Case
  {
    const char* name;
    const char* source;
    Bytes data;
    std::int64_t free_space;
    ResultCode result;
    const char* message;
  };
  // A KEB image altered so that it is not the uncompressed form; it is padded to 1000 bytes.
  Bytes raw_keb = testing::MakeKebImage({}, 5);
  raw_keb.resize(1000, 0);
  raw_keb[520] = 3;
  const Case cases[] = {
      {"NotKeb", "/in/a.keb", Bytes(600, 0), 1'000'000, ResultCode::NotExpectedKind,
       "ＫＥＢファイルでは有りません"},
      {"NotIso", "/in/a.iso", Bytes(40000, 0), 1'000'000, ResultCode::NotExpectedKind,
       "ＩＳＯファイルでは有りません"},
      {"NotUncompressed", "/in/a.keb", raw_keb, 1'000'000, ResultCode::NotUncompressed,
       "ＫＥＢファイルが無圧縮では有りません"},
      {"NoSpace", "/in/a.iso", testing::MakeIsoData(100), 0, ResultCode::NoSpace,
       "格納ドライブの空きがありません"},
  };
  for (const Case& c : cases)
  {
    ConversionRig rig;
    rig.files.Add(c.source, c.data);
    rig.state.destination_free_space = c.free_space;
    const ConversionOutcome outcome = rig.RunCommand(c.source);
    EXPECT_EQ(outcome.result, c.result) << c.name;
    EXPECT_EQ(outcome.message, c.message) << c.name;
    EXPECT_EQ(rig.front.Message(), c.message) << c.name;
    EXPECT_FALSE(rig.front.messages_at_once.back()) << c.name;
    EXPECT_EQ(rig.front.titles.back(), "VAVIZI") << c.name;
    EXPECT_EQ(rig.files.close_count, rig.files.open_count) << c.name;
  }
}

// A close that fails on the destination is a write error even though every write succeeded.
TEST(ConversionCommand, LostDataAtCloseIsAWriteError)
{
  ConversionRig rig;
  rig.files.Add("/in/disc.keb", testing::MakeKebImage(testing::Pattern(4096, 1)));
  rig.front.answers[Question::Start] = true;
  rig.files.write_faults[OnThisSystem("/out/disc.ISO")].close_fails = true;
  const ConversionOutcome outcome = rig.RunCommand("/in/disc.keb");
  EXPECT_EQ(outcome.result, ResultCode::WriteError);
  EXPECT_EQ(outcome.message, "ライトエラーです");
}

// A command issued from within the running one, on the fifth event poll, must return
// AlreadyRunning with an empty message, open no file and show no message.
TEST(ConversionCommand, SecondCommandDuringARunStartsNothing)
{
  ConversionRig rig;
  rig.files.Add("/in/disc.iso", testing::MakeIsoData(60));
  std::optional<ConversionOutcome> nested;
  int nested_opens = 0;
  rig.front.on_process_events = [&](int call)
  {
    if (call == 5)
    {
      const auto opens = rig.files.open_count;
      nested =
          ConversionCommand(rig.context, {"/in/disc.iso", OnThisSystem("/out")});  // a double-click
      nested_opens = rig.files.open_count - opens;
    }
  };
  // The run shows two messages before converting and one at its end; the nested command adds none.
  const std::size_t messages_before_run = 2;
  EXPECT_EQ(rig.RunCommand("/in/disc.iso").result, ResultCode::Done);
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->result, ResultCode::AlreadyRunning);
  EXPECT_EQ(nested->message, "");
  EXPECT_EQ(nested_opens, 0);
  EXPECT_EQ(rig.front.messages.size(), messages_before_run + 1) << "the nested one showed nothing";
}

// The destination name is a link to another file: the run replaces the link itself, so the linked
// file keeps its bytes. The new KEB is a 512-byte header plus 40 - 16 = 24 sectors of 2048.
TEST(ConversionCommand, LinkedDestinationIsReplacedAsAnEntryNeverWrittenThrough)
{
  ConversionRig rig;
  rig.files.Add("/in/disc.iso", testing::MakeIsoData(40));
  const Bytes precious = testing::Pattern(3000, 4);
  rig.files.Add("/keep/precious.bin", precious);
  rig.files.Link(OnThisSystem("/out/disc.KEB"), "/keep/precious.bin");
  rig.front.answers[Question::Overwrite] = true;
  EXPECT_EQ(rig.RunCommand("/in/disc.iso").result, ResultCode::Done);
  EXPECT_EQ(rig.files.Data("/keep/precious.bin"), precious);
  EXPECT_EQ(rig.files.Data(OnThisSystem("/out/disc.KEB")).size(), 512u + 24 * 2048);
}

// One failure case: arrange puts the source and any fault or abort into the rig before the run,
// and result is the ending it must produce.
struct ExistingDestinationCase
{
  const char* name;
  const char* source;
  const char* destination;
  std::function<void(ConversionRig&)> arrange;
  ResultCode result;
};

class ExistingDestinationSurvives : public ::testing::TestWithParam<ExistingDestinationCase>
{
};

// After the user agreed to replace it, the old image stays whole until the new one is complete:
// every way a run can fail leaves it byte for byte, and nothing half-written takes its name.
TEST_P(ExistingDestinationSurvives, EveryFailure)
{
  // Both questions are answered yes, so each run gets past them and the case's fault decides the
  // ending; no output may remain pending or be committed, and no file may stay open.
  const ExistingDestinationCase& c = GetParam();
  ConversionRig rig;
  const Bytes old = testing::Pattern(5000, 3);
  rig.files.Add(OnThisSystem(c.destination), old);
  rig.front.answers[Question::Overwrite] = true;
  rig.front.answers[Question::Start] = true;
  c.arrange(rig);
  const ConversionOutcome outcome = rig.RunCommand(c.source);
  EXPECT_EQ(outcome.result, c.result);
  EXPECT_EQ(rig.files.Data(OnThisSystem(c.destination)), old);
  EXPECT_EQ(rig.files.outputs_pending, 0);
  EXPECT_EQ(rig.files.commit_count, 0);
  EXPECT_EQ(rig.files.unclosed_count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExistingDestinationSurvives,
    ::testing::Values(
        ExistingDestinationCase{
            "ReadErrorToKeb", "/in/disc.iso", "/out/disc.KEB",
            [](ConversionRig& rig) {
              // The read fails 20 sectors past the 16-sector system area, partway through the
              // 60-sector source.
              rig.files.Add("/in/disc.iso", testing::MakeIsoData(60)).read_fails_at =
                  32768 + 20 * 2048;
            },
            ResultCode::ReadError},
        ExistingDestinationCase{
            "DiskFullToKeb", "/in/disc.iso", "/out/disc.KEB",
            [](ConversionRig& rig)
            {
              rig.files.Add("/in/disc.iso", testing::MakeIsoData(60));
              // The output takes 20000 bytes and no more, fewer than the 24 KEB sectors of 2048
              // would need.
              rig.files.write_faults[OnThisSystem("/out/disc.KEB")].write_limit = 20000;
            },
            ResultCode::WriteError},
        ExistingDestinationCase{
            "LostAtCloseToKeb", "/in/disc.iso", "/out/disc.KEB",
            [](ConversionRig& rig)
            {
              rig.files.Add("/in/disc.iso", testing::MakeIsoData(60));
              rig.files.write_faults[OnThisSystem("/out/disc.KEB")].close_fails = true;
            },
            ResultCode::WriteError},
        ExistingDestinationCase{"AbortToKeb", "/in/disc.iso", "/out/disc.KEB",
                                [](ConversionRig& rig)
                                {
                                  rig.files.Add("/in/disc.iso", testing::MakeIsoData(60));
                                  // The abort is requested on the seventh event poll only; the
                                  // flag is set afresh on each call.
                                  rig.front.on_process_events = [&rig](int call)
                                  { rig.front.abort_requested = call == 7; };
                                },
                                ResultCode::Aborted},
        ExistingDestinationCase{
            "DiskFullToIso", "/in/disc.keb", "/out/disc.ISO",
            [](ConversionRig& rig)
            {
              rig.files.Add("/in/disc.keb", testing::MakeKebImage(testing::Pattern(40960, 2)));
              // 40000 bytes are fewer than the ISO's 32768-byte system area plus 40960 data bytes.
              rig.files.write_faults[OnThisSystem("/out/disc.ISO")].write_limit = 40000;
            },
            ResultCode::WriteError},
        ExistingDestinationCase{"AbortToIso", "/in/disc.keb", "/out/disc.ISO",
                                [](ConversionRig& rig)
                                {
                                  rig.files.Add("/in/disc.keb",
                                                testing::MakeKebImage(testing::Pattern(40960, 2)));
                                  // Converting to ISO, the abort comes on the third event poll.
                                  rig.front.on_process_events = [&rig](int call)
                                  { rig.front.abort_requested = call == 3; };
                                },
                                ResultCode::Aborted}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ConversionCommand, OutcomeCarriesWhatTheImageLeftOutOrCarriedAlong)
{
  // A raw Mode 2 image whose volume ends before its last 10 sectors, with 5 Form 2 sectors.
  Bytes iso = testing::MakeIsoData(60);
  // Byte 80 of the primary volume descriptor holds the volume space size in ISO 9660; 50 of the 60
  // sectors leaves 10 past the volume.
  keb::StoreU32(iso, 32768 + 80, 50);
  // Byte 18 of a 2352-byte Mode 2 sector is the subheader's submode, 16 bytes of sync and header
  // plus 2.
  Bytes image = testing::WrapInLayout(iso, SECTOR_LAYOUTS[3]);
  for (const int sector : {20, 21, 30, 40, 59})
    image[static_cast<std::size_t>(sector) * 2352 + 18] |= SUBMODE_FORM2;
  ConversionRig rig;
  rig.files.Add("/in/disc.img", image);
  const ConversionOutcome outcome = rig.RunCommand("/in/disc.img");
  ASSERT_EQ(outcome.result, ResultCode::Done);
  EXPECT_EQ(outcome.notes.layout, 4);
  EXPECT_EQ(outcome.notes.form2_sectors, 5);
  EXPECT_EQ(outcome.notes.sectors_past_volume, 10);

  ConversionRig raw;
  raw.files.Add("/in/disc.img", image);
  raw.front.answers[Question::RawSectors] = true;
  // Answering yes to keeping raw sectors means the Form 2 sectors are not counted, as the raw
  // image keeps them whole.
  EXPECT_EQ(raw.RunCommand("/in/disc.img").notes.form2_sectors, 0) << "a raw image keeps them";
}

// A 2336-byte image (Mode 2 sectors without sync and header) with Form 2 sectors among its Form 1
// ones: a plain image keeps the first 2048 of their 2324 data bytes, they are counted, and their
// EDC, which covers all 2324, is checked as Form 2's, so only a damaged one is reported, even
// where the damage lies past what the image keeps. 2336-byte sectors bring no raw question.
TEST(ConversionCommand, Form2SectorsOf2336ByteImages)
{
  constexpr int SECTORS = 40;
  constexpr std::size_t SYNC_AND_HEADER = 16;
  constexpr std::size_t DATA_AT = 8;
  const Bytes iso = testing::MakeIsoData(SECTORS);
  const std::set<int> form2 = {20, 21, 30, 39};
  for (const bool damaged : {false, true})
  {
    Bytes image;
    // The header gives all 40 sectors, 81920 bytes, although only sectors 16 and on follow it.
    Bytes expected = testing::KebHeaderBytes(keb::Form::Plain, SECTORS * 2048,
                                             testing::DEFAULT_DESCRIPTION_CP932);
    for (int number = 0; number < SECTORS; ++number)
    {
      const auto block = iso.begin() + number * 2048;
      Bytes sector = form2.contains(number)
                         ? testing::MakeCdSector(testing::SectorKind::Form2, number,
                                                 static_cast<std::uint8_t>(number))
                         : testing::MakeCdSector(testing::SectorKind::Form1, number,
                                                 Bytes(block, block + 2048));
      // Dropping sync and header turns each 2352-byte sector into a 2336-byte one, whose data then
      // starts at 8.
      sector.erase(sector.begin(), sector.begin() + SYNC_AND_HEADER);
      if (damaged && number == 30)
        sector[DATA_AT + 2100] ^= 0xFF;
      // The KEB body leaves out the 16 sectors of the system area and keeps 2048 data bytes of
      // each other sector.
      if (number >= 16)
        expected.insert(expected.end(), sector.begin() + DATA_AT, sector.begin() + DATA_AT + 2048);
      image.insert(image.end(), sector.begin(), sector.end());
    }
    ConversionRig rig;
    rig.files.Add("/in/disc.img", image);
    const ConversionOutcome outcome = rig.RunCommand("/in/disc.img");
    ASSERT_EQ(outcome.result, ResultCode::Done) << damaged;
    EXPECT_EQ(outcome.notes.layout, 2);
    EXPECT_EQ(outcome.notes.form2_sectors, 4);
    EXPECT_EQ(outcome.notes.edc_failed_sectors, damaged ? 1 : 0);
    EXPECT_EQ(outcome.notes.first_edc_failures,
              damaged ? std::vector<std::int64_t>{30} : std::vector<std::int64_t>{});
    EXPECT_TRUE(rig.files.Data(OnThisSystem("/out/disc.KEB")) == expected) << damaged;
    EXPECT_TRUE(rig.front.questions.empty());
  }
}

TEST(ConversionCommand, OutcomeCountsTheBytesACutKebImageLacks)
{
  Bytes keb = testing::MakeKebImage(testing::Pattern(40 * 2048, 2));
  // The header claims 16 + 40 sectors, the whole ISO; cutting 3000 bytes off the file must then
  // show as 3000 missing bytes while the run still ends Done.
  keb::StoreU32(keb, keb::IMAGE_SIZE_OFFSET, (16 + 40) * 2048);
  ConversionRig whole;
  whole.files.Add("/in/disc.KEB", keb);
  whole.front.answers[Question::Start] = true;
  EXPECT_EQ(whole.RunCommand("/in/disc.KEB").notes.missing_bytes, 0);

  keb.resize(keb.size() - 3000);
  ConversionRig cut;
  cut.files.Add("/in/disc.KEB", keb);
  cut.front.answers[Question::Start] = true;
  const ConversionOutcome outcome = cut.RunCommand("/in/disc.KEB");
  EXPECT_EQ(outcome.result, ResultCode::Done) << "the data present still converts";
  EXPECT_EQ(outcome.notes.missing_bytes, 3000);
}

TEST(ConversionCommand, SourceThatCannotBeOpenedKeepsItsReason)
{
  ConversionRig rig;
  const ConversionOutcome outcome = rig.RunCommand("/in/gone.iso");
  EXPECT_EQ(outcome.result, ResultCode::SourceCannotOpen);
  // The reason the source could not be opened comes back as ENOENT in the outcome's notes.
  EXPECT_EQ(outcome.notes.system_error, ErrnoError(ENOENT));
}

}  // namespace
}  // namespace vavizi
