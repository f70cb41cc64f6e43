// The vavizi-cli command line: every accepted form and every usage error.
#include "cli/cli_arguments.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vavizi::cli
{

// gtest prints this when an EXPECT_EQ on CliOptions fails. Unset optionals show "(none)" and enums
// show as numbers. It lives in vavizi::cli so that argument-dependent lookup finds it.
void PrintTo(const CliOptions& options, std::ostream* out)
{
  *out << "{command " << static_cast<int>(options.command) << ", -d "
       << options.destination_folder.value_or("(none)") << ", -m "
       << options.description.value_or("(none)") << ", raw " << static_cast<int>(options.raw_answer)
       << ", others " << static_cast<int>(options.other_answers) << ", quiet " << options.quiet
       << ", --dat " << options.dat_file.value_or("(none)") << ", json " << options.json
       << ", files";
  for (const std::string& file : options.files)
  {
    *out << " [" << file << "]";
  }
  *out << "}";
}

namespace
{

// Builds argv as main receives it: the program name first and a null pointer last, with argc not
// counting the null. For example, {"convert", "a.iso"} gives argc 3.
CliParse Parse(const std::vector<std::string>& arguments)
{
  std::vector<const char*> argv{"vavizi-cli"};
  for (const std::string& argument : arguments)
  {
    argv.push_back(argument.c_str());
  }
  argv.push_back(nullptr);
  return ParseCliArguments(static_cast<int>(argv.size() - 1), argv.data());
}

// The expected options for a plain conversion. The cases rely on a default CliOptions already
// having the convert command and no answers set.
CliOptions Convert(std::vector<std::string> files)
{
  CliOptions options;
  options.files = std::move(files);
  return options;
}

struct ValidCase
{
  std::string name;
  std::vector<std::string> arguments;
  CliOptions expected;
};

std::vector<ValidCase> ValidCases()
{
  std::vector<ValidCase> cases;
  cases.push_back({"OneSource", {"convert", "disc.iso"}, Convert({"disc.iso"})});

  // EveryOption, LongForms and ValuesAttachedAndGrouped share this one expected value, so the
  // short, long and attached spellings must all parse the same.
  CliOptions every = Convert({"a.iso", "b.KEB"});
  every.destination_folder = "out";
  every.description = "テスト";
  every.raw_answer = Answer::Yes;
  every.other_answers = Answer::Yes;
  every.quiet = true;
  cases.push_back({"EveryOption",
                   {"convert", "-d", "out", "-m", "テスト", "--raw", "-y", "-q", "a.iso", "b.KEB"},
                   every});
  cases.push_back({"LongForms",
                   {"convert", "--dir=out", "--message", "テスト", "--raw", "--yes", "--quiet",
                    "a.iso", "b.KEB"},
                   every});
  // In "-yqdout", -y and -q are flags and -d takes the rest of the word, "out", as its value;
  // "-mテスト" attaches the text the same way.
  cases.push_back({"ValuesAttachedAndGrouped",
                   {"convert", "-yqdout", "-mテスト", "--raw", "a.iso", "b.KEB"},
                   every});

  // Options may come after or between files: --plain gives raw_answer No and -n gives
  // other_answers No, and neither touches the other's field.
  CliOptions after = Convert({"a.iso", "b.iso"});
  after.raw_answer = Answer::No;
  after.other_answers = Answer::No;
  cases.push_back(
      {"OptionsAfterAndBetweenFiles", {"convert", "a.iso", "--plain", "b.iso", "-n"}, after});

  CliOptions grouped_value = Convert({"a.iso"});
  grouped_value.quiet = true;
  grouped_value.destination_folder = "out dir";
  // A group that ends in -d takes the whole next argument as the folder, space included.
  cases.push_back({"GroupEndingInValueOptionTakesNextArgument",
                   {"convert", "-qd", "out dir", "a.iso"},
                   grouped_value});

  // An empty -m text is kept as an empty description, while an empty -d is a usage error.
  CliOptions empty_description = Convert({"a.iso"});
  empty_description.description = "";
  cases.push_back({"EmptyDescription", {"convert", "-m", "", "a.iso"}, empty_description});
  cases.push_back({"EmptyDescriptionLong", {"convert", "--message=", "a.iso"}, empty_description});

  // After "--", even "--raw" and "-" are file names.
  CliOptions dashes = Convert({"-x.iso", "--raw", "-"});
  cases.push_back({"DoubleDashEndsOptions", {"convert", "--", "-x.iso", "--raw", "-"}, dashes});
  // A leading slash does not make an option.
  cases.push_back(
      {"SlashPathIsAFile", {"convert", "/d", "/tmp/a.iso"}, Convert({"/d", "/tmp/a.iso"})});
  cases.push_back({"LoneDashIsAFile", {"convert", "-", "a.iso"}, Convert({"-", "a.iso"})});

  // Repeating the same answer is accepted; only -y with -n conflicts.
  CliOptions repeated = Convert({"a.iso"});
  repeated.other_answers = Answer::Yes;
  cases.push_back({"RepeatedAnswerAgrees", {"convert", "-y", "-y", "a.iso"}, repeated});

  CliOptions info;
  info.command = CliCommand::Info;
  info.files = {"a.iso", "-b.KEB"};
  cases.push_back({"Info", {"info", "a.iso", "--", "-b.KEB"}, info});

  CliOptions verify;
  verify.command = CliCommand::Verify;
  verify.dat_file = "set.dat";
  verify.json = true;
  verify.quiet = true;
  verify.files = {"a.img", "b.KEB"};
  cases.push_back(
      {"Verify", {"verify", "--dat", "set.dat", "--json", "-q", "a.img", "b.KEB"}, verify});
  // Options may sit between files in verify as well.
  cases.push_back({"VerifyValueAttached",
                   {"verify", "a.img", "--dat=set.dat", "-q", "--json", "b.KEB"},
                   verify});
  CliOptions verify_files;
  verify_files.command = CliCommand::Verify;
  // The command word is taken only once; a later "convert" is a file.
  verify_files.files = {"convert", "-x.iso"};
  cases.push_back(
      {"VerifyFileNamedLikeACommand", {"verify", "convert", "--", "-x.iso"}, verify_files});

  // -h, --help or "help" anywhere makes the command Help, even after other options and files.
  CliOptions help;
  help.command = CliCommand::Help;
  cases.push_back({"HelpAsCommand", {"--help"}, help});
  cases.push_back({"ShortHelp", {"-h"}, help});
  cases.push_back({"HelpWord", {"help"}, help});
  cases.push_back({"HelpInConvert", {"convert", "a.iso", "-h"}, help});
  cases.push_back({"HelpInInfo", {"info", "--help"}, help});

  CliOptions version;
  version.command = CliCommand::Version;
  cases.push_back({"VersionAsCommand", {"--version"}, version});
  cases.push_back({"VersionInConvert", {"convert", "-y", "a.iso", "--version"}, version});
  cases.push_back({"VersionInInfo", {"info", "--version", "a.iso"}, version});
  // With both --version and -h given, the one met first decides.
  cases.push_back({"FirstOfHelpAndVersionWins", {"convert", "--version", "-h"}, version});
  return cases;
}

void PrintTo(const ValidCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

class CliArgumentsValid : public ::testing::TestWithParam<ValidCase>
{
};

// A successful parse must also leave error empty.
TEST_P(CliArgumentsValid, Parses)
{
  const CliParse parse = Parse(GetParam().arguments);
  ASSERT_TRUE(parse.options.has_value()) << parse.error;
  EXPECT_EQ(*parse.options, GetParam().expected);
  EXPECT_TRUE(parse.error.empty());
}

// The case name becomes the test name, so each must be a unique identifier.
INSTANTIATE_TEST_SUITE_P(Forms, CliArgumentsValid, ::testing::ValuesIn(ValidCases()),
                         [](const auto& test) { return test.param.name; });

struct ErrorCase
{
  std::string name;
  std::vector<std::string> arguments;
  std::string error;
};

// Each error is matched as a substring, so the parser may add context, such as the usage line,
// around it.
const ErrorCase ERROR_CASES[] = {
    {"NoCommand", {}, "no command given"},
    {"UnknownCommand", {"frobnicate", "a.iso"}, "unknown command 'frobnicate'"},
    {"EmptyCommand", {""}, "unknown command ''"},
    {"ConvertWithoutSource", {"convert", "-y"}, "no SOURCE given"},
    {"InfoWithoutFile", {"info"}, "no FILE given"},
    {"UnknownShortOption", {"convert", "-x", "a.iso"}, "unknown option -x"},
    {"UnknownOptionInGroup", {"convert", "-yz", "a.iso"}, "unknown option -z"},
    {"DigitInGroup", {"convert", "-y9", "a.iso"}, "unknown option -9"},
    {"UnknownLongOption", {"convert", "--force", "a.iso"}, "unknown option --force"},
    {"FolderMissingAtEnd", {"convert", "a.iso", "-d"}, "-d needs a folder"},
    {"EmptyFolder", {"convert", "-d", "", "a.iso"}, "-d needs a folder"},
    {"EmptyFolderLong", {"convert", "--dir=", "a.iso"}, "-d needs a folder"},
    {"TextMissingAtEnd", {"convert", "a.iso", "--message"}, "-m needs a text"},
    {"FolderTwice", {"convert", "-d", "a", "--dir=b", "x.iso"}, "-d given twice"},
    {"TextTwice", {"convert", "-m", "a", "-m", "b", "x.iso"}, "-m given twice"},
    {"RawAndPlain", {"convert", "--raw", "--plain", "x.iso"}, "--raw and --plain exclude"},
    {"YesAndNo", {"convert", "-y", "x.iso", "-n"}, "-y and -n exclude"},
    {"YesAndNoGrouped", {"convert", "-yn", "x.iso"}, "-y and -n exclude"},
    {"FlagWithValue", {"convert", "--quiet=1", "x.iso"}, "--quiet takes no value"},
    {"VersionWithValue", {"convert", "--version=2", "x.iso"}, "--version takes no value"},
    {"VersionWordIsNoCommand", {"version"}, "unknown command 'version'"},
    {"InfoWithFolder", {"info", "-d", "out", "a.iso"}, "info takes no option -d"},
    {"InfoWithAnswer", {"info", "-y", "a.iso"}, "info takes no option -y"},
    {"InfoWithRaw", {"info", "--raw", "a.iso"}, "info takes no option --raw"},
    {"VerifyWithoutFile", {"verify", "--json"}, "no FILE given"},
    {"DatMissingAtEnd", {"verify", "a.img", "--dat"}, "--dat needs a file"},
    {"EmptyDat", {"verify", "--dat=", "a.img"}, "--dat needs a file"},
    {"DatTwice", {"verify", "--dat", "a", "--dat", "b", "a.img"}, "--dat given twice"},
    {"JsonWithValue", {"verify", "--json=yes", "a.img"}, "--json takes no value"},
    {"VerifyWithAnswer", {"verify", "-y", "a.img"}, "verify takes no option -y"},
    {"VerifyWithFolder", {"verify", "--dir=out", "a.img"}, "verify takes no option --dir"},
    {"ConvertWithJson", {"convert", "--json", "a.iso"}, "convert takes no option --json"},
    {"InfoWithDat", {"info", "--dat", "x", "a.iso"}, "info takes no option --dat"},
};

void PrintTo(const ErrorCase& test_case, std::ostream* out)
{
  *out << test_case.name;
}

class CliArgumentsError : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(CliArgumentsError, IsAUsageError)
{
  const CliParse parse = Parse(GetParam().arguments);
  EXPECT_FALSE(parse.options.has_value());
  EXPECT_NE(parse.error.find(GetParam().error), std::string::npos) << parse.error;
}

INSTANTIATE_TEST_SUITE_P(Errors, CliArgumentsError, ::testing::ValuesIn(ERROR_CASES),
                         [](const auto& test) { return test.param.name; });

// argc says 4, but parsing stops at the null in argv[2], so "ignored.iso" is never seen and
// convert has no source.
TEST(CliArguments, NullTerminatedArgumentListEndsEarly)
{
  const char* argv[] = {"vavizi-cli", "convert", nullptr, "ignored.iso"};
  const CliParse parse = ParseCliArguments(4, argv);
  EXPECT_FALSE(parse.options.has_value());
  EXPECT_EQ(parse.error, "no SOURCE given");
}

}  // namespace
}  // namespace vavizi::cli
