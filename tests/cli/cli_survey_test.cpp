// What a conversion would leave out or carry along, told before and after it: `info` on real
// images made by genisoimage and xorriso (cut short, 2 GiB and over, Form 2 sectors, a second
// track, a partition table in the system area, a partial last sector) and the one-line warnings
// `convert` prints on standard error while its own line stays the window's message.
#include "cli_test_folder.h"

#include "core/keb_format.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vavizi::testing
{
namespace
{

namespace fs = std::filesystem;

constexpr std::size_t RAW = 2352;
// The subheader's submode byte and its copy in a raw Mode 2 sector.
constexpr std::size_t SUBMODE_AT[] = {18, 22};
constexpr std::uint8_t FORM2 = 0x20;

class CliSurvey : public CliTestFolder
{
public:
  // The case table's makers reach the folder through these.
  using CliTestFolder::At;
  using CliTestFolder::Cli;

  // A real ISO 9660 image of one 300,000-byte file: 321 sectors.
  fs::path MakeIso(const std::string& name, const char* tool = GENISOIMAGE_PROGRAM,
                   std::vector<std::string> options = {})
  {
    const fs::path content = Folder("content");
    WriteBytes(content / "A.BIN", Pattern(300'000, 5));
    std::vector<std::string> arguments{tool};
    if (std::string(tool) == XORRISO_PROGRAM)
      arguments.insert(arguments.end(), {"-as", "mkisofs"});
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(),
                     {"-quiet", "-V", "SURVEY", "-o", At(name).string(), content.string()});
    const ChildResult made = RunChild(arguments);
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return At(name);
  }

  void Append(const fs::path& path, const Bytes& bytes)
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
};

struct SurveyCase
{
  std::string name;
  // Makes the source in the test's folder and returns its name there.
  std::function<std::string(CliSurvey&)> make;
  std::vector<std::string> info_lines;  // each found in info's report
  std::vector<std::string> convert_options;
  std::string outcome;  // convert's line; "%s" stands for the destination path
  std::string destination;
  std::vector<std::string> warnings;  // each found on standard error; none when empty
};

void PrintTo(const SurveyCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

class CliSurveyCases : public CliSurvey, public ::testing::WithParamInterface<SurveyCase>
{
};

TEST_P(CliSurveyCases, InfoTellsAndConvertWarns)
{
  const SurveyCase& test_case = GetParam();
  const std::string source = test_case.make(*this);
  ASSERT_FALSE(source.empty());

  const ChildResult info = Cli({"info", source});
  EXPECT_EQ(info.exit_status, 0) << info.err;
  for (const std::string& line : test_case.info_lines)
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "\nnot in\n" << info.out;

  Folder("out");
  std::vector<std::string> arguments{"convert", "-q", "-y", "-d", "out"};
  arguments.insert(arguments.end(), test_case.convert_options.begin(),
                   test_case.convert_options.end());
  arguments.push_back(source);
  const ChildResult run = Cli(arguments);
  EXPECT_EQ(run.out, FillPlaceholder(test_case.outcome, "out/" + test_case.destination) + "\n");
  EXPECT_EQ(run.exit_status, test_case.outcome.starts_with("ﾌｧｲﾙ(%s)が出来") ? 0 : 1);
  if (test_case.warnings.empty())
  {
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
  }
  for (const std::string& warning : test_case.warnings)
    EXPECT_NE(run.err.find(warning), std::string::npos) << warning << "\nnot in\n" << run.err;
}

// The KEB image the program makes of a 321-sector ISO, then cut by `cut` bytes.
std::string CutKeb(CliSurvey& test, std::size_t cut)
{
  test.MakeIso("disc.iso");
  const ChildResult made = test.Cli({"convert", "-q", "disc.iso"});
  EXPECT_EQ(made.exit_status, 0) << made.out;
  fs::resize_file(test.At("disc.KEB"), fs::file_size(test.At("disc.KEB")) - cut);
  return "disc.KEB";
}

// A raw Mode 2 Form 1 image of a 321-sector ISO with sectors 20 to 22 marked Form 2.
std::string XaWithForm2(CliSurvey& test)
{
  const fs::path iso = test.MakeIso("disc.iso");
  const ChildResult made =
      RunChild({MAKE_CD_IMAGE_PROGRAM, "mode2form1", iso.string(), test.At("xa.img").string()});
  EXPECT_EQ(made.exit_status, 0) << made.err;
  std::fstream image(test.At("xa.img"), std::ios::binary | std::ios::in | std::ios::out);
  for (const std::size_t sector : {20, 21, 22})
  {
    for (const std::size_t at : SUBMODE_AT)
    {
      image.seekp(static_cast<std::streamoff>(sector * RAW + at));
      image.put(static_cast<char>(FORM2 | 0x08));
    }
  }
  return "xa.img";
}

const std::string DONE = "ﾌｧｲﾙ(%s)が出来ました";

const SurveyCase SURVEY_CASES[] = {
    {"CutKeb",
     [](CliSurvey& test) { return CutKeb(test, 5000); },
     {"bytes present: 620,152 of 625,152 bytes the image size calls for: truncated, 5,000 bytes "
      "missing",
      "converts back: yes, but only to the data present: the image is truncated"},
     {},
     DONE,
     "disc.ISO",
     {"the KEB image is cut short: 5,000 bytes its header calls for are missing"}},
    {"WholeKeb",
     [](CliSurvey& test) { return CutKeb(test, 0); },
     {"bytes present: 625,152 of 625,152 bytes the image size calls for\n", "converts back: yes\n"},
     {},
     DONE,
     "disc.ISO",
     {}},
    {"KebOf2GiB",
     [](CliSurvey& test)
     {
       WriteBytes(test.At("big.KEB"),
                  KebHeaderBytes(keb::Form::Plain, 0x7FFF'F800, DEFAULT_DESCRIPTION_CP932));
       fs::resize_file(test.At("big.KEB"), std::uintmax_t{1} << 31);
       return std::string("big.KEB");
     },
     {"converts back: no: " + TOO_LARGE},
     {},
     TOO_LARGE,
     "big.ISO",
     {}},
    {"XaForm2KeptWholeByRaw",
     XaWithForm2,
     {"Form 2:        3 sectors (video, audio): a plain KEB image keeps 2048 bytes of each, --raw "
      "keeps them whole"},
     {"--raw"},
     DONE,
     "xa.KEB",
     {}},
    {"XaForm2CutByPlain",
     XaWithForm2,
     {"Form 2:        3 sectors"},
     {"--plain"},
     DONE,
     "xa.KEB",
     {"warning: 3 Form 2 sectors (video, audio) kept only 2048 bytes each; --raw keeps them "
      "whole"}},
    {"SecondTrackAndTail",
     [](CliSurvey& test)
     {
       const fs::path iso = test.MakeIso("tracks.iso");
       test.Append(iso, Pattern(300 * 2048 + 100, 9));
       return std::string("tracks.iso");
     },
     {"volume:        321 sectors; 300 sectors after it (further tracks, audio) go into a KEB "
      "image too",
      "tail:          100 bytes after the last whole sector, not converted"},
     {},
     DONE,
     "tracks.KEB",
     {"warning: 300 sectors after the ISO 9660 volume (further tracks, audio) were copied"}},
    {"HybridWithPartitionTable",
     [](CliSurvey& test)
     {
       test.MakeIso("hybrid.iso", XORRISO_PROGRAM, {"--protective-msdos-label"});
       return std::string("hybrid.iso");
     },
     {"system area:   holds data (sectors 0-15), which a KEB image does not keep"},
     {},
     DONE,
     "hybrid.KEB",
     {}},
    {"PlainIso",
     [](CliSurvey& test)
     {
       test.MakeIso("plain.iso");
       return std::string("plain.iso");
     },
     {"system area:   empty", "volume:        321 sectors\n"},
     {},
     DONE,
     "plain.KEB",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Images, CliSurveyCases, ::testing::ValuesIn(SURVEY_CASES),
                         [](const auto& test) { return test.param.name; });

// A report that cannot be written is a failure with its reason, not a silent success.
TEST_F(CliSurvey, StandardOutputThatCannotBeWrittenEndsInStatusOne)
{
  MakeIso("disc.iso");
  ChildOptions full;
  full.standard_output = "/dev/full";
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"info", "disc.iso"},
                                                    {"convert", "-q", "disc.iso"},
                                                    {"--version"},
                                                    {"--help"}})
  {
    const ChildResult run = Cli(arguments, full);
    EXPECT_EQ(run.exit_status, 1) << arguments[0];
    EXPECT_NE(run.err.find("vavizi-cli: standard output: No space left on device"),
              std::string::npos)
        << arguments[0] << ": " << run.err;
  }
}

}  // namespace
}  // namespace vavizi::testing
