// Parses a command line made from the input, split on NUL bytes into argv[1], argv[2], ... (each
// argument its own allocation, so a read past one is caught). A parse either gives options that
// make sense for their command or an error, never both, and the same each time.
#include "fuzz_check.h"

#include "cli/cli_arguments.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

using namespace vavizi::cli;

namespace
{

// Help and Version need nothing more; every other command must name at least one file, each file
// exactly as one argument was given, with dat file and json only under Verify, and with Verify and
// Info keeping the default Ask answers and no destination or description.
void CheckOptions(const CliOptions& options, const std::vector<std::string_view>& arguments)
{
  if (options.command == CliCommand::Help || options.command == CliCommand::Version)
    return;
  FUZZ_CHECK(!options.files.empty());
  for (const std::string& file : options.files)
    FUZZ_CHECK(std::find(arguments.begin(), arguments.end(), file) != arguments.end());
  if (options.destination_folder)
    FUZZ_CHECK(!options.destination_folder->empty());
  if (options.dat_file)
    FUZZ_CHECK(options.command == CliCommand::Verify && !options.dat_file->empty());
  if (options.json)
    FUZZ_CHECK(options.command == CliCommand::Verify);
  if (options.command == CliCommand::Verify)
  {
    FUZZ_CHECK(!options.destination_folder && !options.description);
    FUZZ_CHECK(options.raw_answer == Answer::Ask && options.other_answers == Answer::Ask);
  }
  if (options.command == CliCommand::Info)
  {
    FUZZ_CHECK(!options.destination_folder && !options.description && !options.quiet);
    FUZZ_CHECK(options.raw_answer == Answer::Ask && options.other_answers == Answer::Ask);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::unique_ptr<char[]>> storage;
  std::vector<std::string_view> arguments;
  std::vector<const char*> argv = {"vavizi-cli"};
  std::size_t start = 0;
  // Empty input gives argc 1, just the program name. Otherwise every NUL ends an argument, so
  // "a\0" traced gives "a", then start 2, find finds nothing, end 2, and a last empty argument.
  while (start <= input.size() && size > 0)
  {
    const auto end = std::min(input.find('\0', start), input.size());
    const std::string_view argument = input.substr(start, end - start);
    // make_unique value-initialises the array, so the extra byte is the zero that ends the C
    // string.
    storage.push_back(std::make_unique<char[]>(argument.size() + 1));
    std::copy(argument.begin(), argument.end(), storage.back().get());
    argv.push_back(storage.back().get());
    arguments.push_back(argument);
    start = end + 1;
  }
  const int argc = static_cast<int>(argv.size());
  // As for main, argc counts the program name and argv[argc] is a null pointer.
  argv.push_back(nullptr);

  const CliParse parse = ParseCliArguments(argc, argv.data());
  FUZZ_CHECK(parse.options.has_value() == parse.error.empty());
  if (parse.options)
    CheckOptions(*parse.options, arguments);

  const CliParse again = ParseCliArguments(argc, argv.data());
  FUZZ_CHECK(again.error == parse.error);
  FUZZ_CHECK(again.options.has_value() == parse.options.has_value());
  // Safe to dereference both: the check above requires both parses to have options or neither.
  if (again.options)
    FUZZ_CHECK(*again.options == *parse.options);
  return 0;
}
