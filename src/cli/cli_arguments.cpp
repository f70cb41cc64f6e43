// Parsing of the vavizi-cli command line by CLI11: one subcommand per command, options before,
// between or after the files, "--" ending them, grouped short options ("-yq"), values attached
// ("-dOUT", "--dir=OUT") or in the next argument. What CLI11 does not judge (an option given twice,
// answers that exclude each other, an option of another command) is judged after its parse, so
// that every usage error is one line of our own words.
#include "cli/cli_arguments.h"

#include "core/messages.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vavizi::cli
{
namespace
{

// An option that takes a value; CLI11 collects every occurrence so that a second one is caught.
struct ValueOption
{
  std::string_view names;  // as CLI11 takes them
  std::string_view shown;  // in messages
  std::string_view missing_text;
  bool empty_allowed;
  std::optional<std::string> CliOptions::*field;
};

constexpr ValueOption DIR_OPTION{"-d,--dir", "-d", "-d needs a folder", false,
                                 &CliOptions::destination_folder};
constexpr ValueOption MESSAGE_OPTION{"-m,--message", "-m", "-m needs a text", true,
                                     &CliOptions::description};
constexpr ValueOption DAT_OPTION{"--dat", "--dat", "--dat needs a file", false,
                                 &CliOptions::dat_file};

struct Command
{
  std::string_view name;
  CliCommand command;
  std::string_view missing_files;
};

constexpr std::array<Command, 3> COMMANDS = {{
    {"convert", CliCommand::Convert, "no SOURCE given"},
    {"info", CliCommand::Info, "no FILE given"},
    {"verify", CliCommand::Verify, "no FILE given"},
}};

// What one subcommand collects before it is judged.
struct Collected
{
  CLI::App* app = nullptr;
  std::vector<std::vector<std::string>> values;  // one list per value option, in table order
  std::vector<const ValueOption*> value_options;
  std::vector<std::string> files;
  CLI::Option* help = nullptr;
  CLI::Option* version = nullptr;
};

CLI::Option* AddFlag(CLI::App& app, const std::string& names)
{
  return app.add_flag(names)->disable_flag_override();
}

void AddValue(Collected& collected, const ValueOption& option)
{
  collected.value_options.push_back(&option);
  collected.values.emplace_back();
}

// Binds the value lists once the table is complete: the vector does not move after this.
void BindValues(Collected& collected)
{
  for (std::size_t i = 0; i < collected.value_options.size(); ++i)
  {
    collected.app->add_option(std::string(collected.value_options[i]->names), collected.values[i])
        ->take_all()
        ->allow_extra_args(false);
  }
}

// CLI11 2.1 takes an empty value after "=" ("--message=") as no value and reads the next argument
// instead; given as an argument of its own, the empty value is kept.
std::vector<std::string> SplitEmptyAttachedValues(std::vector<std::string> arguments)
{
  std::vector<std::string> split;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string& argument = arguments[i];
    if (argument == "--")
    {
      split.insert(split.end(), std::make_move_iterator(arguments.begin() + static_cast<long>(i)),
                   std::make_move_iterator(arguments.end()));
      break;
    }
    if (argument.size() > 3 && argument.starts_with("--") && argument.back() == '=' &&
        argument.find('=') == argument.size() - 1)
    {
      argument.pop_back();
      split.push_back(std::move(argument));
      split.emplace_back();
      continue;
    }
    split.push_back(std::move(argument));
  }
  return split;
}

// CLI11 names the option first in the messages of a value missing or a flag given one:
// "--message: 1 required TEXT missing", "quiet was given a disallowed flag override".
std::string Reword(const CLI::ParseError& error, const std::vector<Collected>& commands)
{
  const std::string_view text = error.what();
  for (const Collected& collected : commands)
  {
    for (const ValueOption* option : collected.value_options)
    {
      const std::string long_name =
          collected.app->get_option(std::string(option->shown))->get_name();
      if (text.starts_with(long_name + ":"))
        return std::string(option->missing_text);
    }
  }
  constexpr std::string_view FLAG_OVERRIDE = " was given a disallowed flag override";
  if (text.ends_with(FLAG_OVERRIDE))
  {
    const std::string_view name = text.substr(0, text.size() - FLAG_OVERRIDE.size());
    return (name.size() == 1 ? "-" : "--") + std::string(name) + " takes no value";
  }
  return std::string(text);
}

class Parser
{
public:
  Parser() : m_app("", "vavizi-cli")
  {
    m_app.set_help_flag();
    m_app.allow_extras();
    // CLI11 built for Windows would take "/name" for an option; here it is a path on every system.
    m_app.allow_windows_style_options(false);
    // One command only: a file named like a command stays a file.
    m_app.require_subcommand(0, 1);
    m_top_help = AddFlag(m_app, "-h,--help");
    m_top_version = AddFlag(m_app, "--version");
    m_help_word = m_app.add_subcommand("help");
    m_help_word->allow_extras();
    m_help_word->allow_windows_style_options(false);

    m_commands.resize(COMMANDS.size());
    for (std::size_t i = 0; i < COMMANDS.size(); ++i)
    {
      Collected& collected = m_commands[i];
      collected.app = m_app.add_subcommand(std::string(COMMANDS[i].name));
      collected.app->set_help_flag();
      collected.app->allow_extras();
      collected.app->allow_windows_style_options(false);
      collected.help = AddFlag(*collected.app, "-h,--help");
      collected.version = AddFlag(*collected.app, "--version");
    }
    Collected& convert = m_commands[0];
    AddValue(convert, DIR_OPTION);
    AddValue(convert, MESSAGE_OPTION);
    AddFlag(*convert.app, "--raw");
    AddFlag(*convert.app, "--plain");
    AddFlag(*convert.app, "-y,--yes");
    AddFlag(*convert.app, "-n,--no");
    AddFlag(*convert.app, "-q,--quiet");
    Collected& verify = m_commands[2];
    AddValue(verify, DAT_OPTION);
    AddFlag(*verify.app, "--json");
    AddFlag(*verify.app, "-q,--quiet");
    for (Collected& collected : m_commands)
    {
      BindValues(collected);
      collected.app->add_option("files", collected.files);
    }
  }

  CliParse Run(std::vector<std::string> arguments)
  {
    if (arguments.empty())
      return Fail("no command given");
    // The command comes first; only --help and --version may stand in its place.
    const std::string& first = arguments.front();
    const bool known =
        first == "help" || first == "-h" || first == "--help" || first == "--version" ||
        std::any_of(COMMANDS.begin(), COMMANDS.end(),
                    [&first](const Command& command) { return command.name == first; });
    if (!known)
      return Fail("unknown command '" + first + "'");
    m_arguments = arguments;
    std::vector<std::string> reversed = SplitEmptyAttachedValues(std::move(arguments));
    std::reverse(reversed.begin(), reversed.end());
    try
    {
      m_app.parse(reversed);
    }
    catch (const CLI::ParseError& error)
    {
      return Fail(Reword(error, m_commands));
    }

    if (const std::optional<CliCommand> at_once = HelpOrVersion())
    {
      CliOptions only;
      only.command = *at_once;
      return {only, {}};
    }
    for (std::size_t i = 0; i < COMMANDS.size(); ++i)
    {
      if (m_commands[i].app->parsed())
        return Judge(COMMANDS[i], m_commands[i]);
    }
    // --help or --version first, and no command after it.
    const std::vector<std::string> rest = m_app.remaining();
    return Fail(rest.empty() ? "no command given" : "unknown command '" + rest.front() + "'");
  }

private:
  static CliParse Fail(std::string error) { return {std::nullopt, std::move(error)}; }

  // --help, -h, the word "help" or --version anywhere: that alone, the first of them winning.
  std::optional<CliCommand> HelpOrVersion() const
  {
    if (m_help_word->parsed())
      return CliCommand::Help;
    std::vector<const CLI::App*> apps{&m_app};
    for (const Collected& collected : m_commands)
      apps.push_back(collected.app);
    for (const CLI::App* app : apps)
    {
      for (const CLI::Option* option : app->parse_order())
      {
        if (option == m_top_help)
          return CliCommand::Help;
        if (option == m_top_version)
          return CliCommand::Version;
        for (const Collected& collected : m_commands)
        {
          if (option == collected.help)
            return CliCommand::Help;
          if (option == collected.version)
            return CliCommand::Version;
        }
      }
    }
    return std::nullopt;
  }

  // An option CLI11 left over: one of another command, or none at all.
  std::string Unexpected(const Command& command, std::string_view argument) const
  {
    std::string name(argument.substr(0, argument.find('=')));
    if (!name.starts_with("--"))
      name.resize(std::min<std::size_t>(name.size(), 2));
    for (const Collected& other : m_commands)
    {
      if (other.app->get_option_no_throw(name) != nullptr)
        return std::string(command.name) + " takes no option " + name;
    }
    return "unknown option " + name;
  }

  CliParse Judge(const Command& command, const Collected& collected)
  {
    for (const std::string& argument : collected.app->remaining())
    {
      if (argument.size() > 1 && argument[0] == '-' && argument != "--")
        return Fail(Unexpected(command, argument));
    }

    CliOptions options;
    options.command = command.command;
    for (std::size_t i = 0; i < collected.value_options.size(); ++i)
    {
      const ValueOption& option = *collected.value_options[i];
      const std::vector<std::string>& values = collected.values[i];
      if (values.empty())
        continue;
      if (values.size() > 1)
        return Fail(std::string(option.shown) + " given twice");
      if (values.front().empty() && !option.empty_allowed)
        return Fail(std::string(option.missing_text));
      options.*option.field = values.front();
    }

    const CLI::App& app = *collected.app;
    const auto count = [&app](const char* name)
    { return app.get_option_no_throw(name) != nullptr && app.count(name) > 0; };
    if (count("--raw") && count("--plain"))
      return Fail("--raw and --plain exclude each other");
    if (count("--yes") && count("--no"))
      return Fail("-y and -n exclude each other");
    if (count("--raw") || count("--plain"))
      options.raw_answer = count("--raw") ? Answer::Yes : Answer::No;
    if (count("--yes") || count("--no"))
      options.other_answers = count("--yes") ? Answer::Yes : Answer::No;
    options.quiet = count("--quiet");
    options.json = count("--json");

    options.files = collected.files;
    // After "--" CLI11 hands what follows to the top level, once the files have a value: every
    // argument it holds came after the command.
    const std::vector<std::string> after_mark = m_app.remaining();
    options.files.insert(options.files.end(), after_mark.begin(), after_mark.end());
    // CLI11 hands the rest of a short group on as an argument of its own ("-y9" gives "-9"), which
    // it takes for a negative number when no option has that digit: no file of the user's.
    for (const std::string& file : options.files)
    {
      if (std::find(m_arguments.begin(), m_arguments.end(), file) == m_arguments.end())
        return Fail("unknown option " + file.substr(0, 2));
    }
    if (options.files.empty())
      return Fail(std::string(command.missing_files));
    return {options, {}};
  }

  std::vector<std::string> m_arguments;
  CLI::App m_app;
  CLI::Option* m_top_help = nullptr;
  CLI::Option* m_top_version = nullptr;
  CLI::App* m_help_word = nullptr;
  std::vector<Collected> m_commands;
};

}  // namespace

CliParse ParseCliArguments(int argc, const char* const* argv)
{
  std::vector<std::string> arguments;
  for (int index = 1; index < argc && argv[index] != nullptr; ++index)
    arguments.emplace_back(argv[index]);
  // CLI11 throws only for what it cannot parse; anything else it might throw is no usage error
  // of ours, but it must not end the program with an uncaught exception either.
  try
  {
    return Parser().Run(std::move(arguments));
  }
  catch (const std::exception& error)
  {
    return {std::nullopt, error.what()};
  }
}

std::string UsageText(std::string_view program)
{
  const std::string name(program);
  return "usage: " + name +
         " convert [-d DIR] [-m TEXT] [--raw | --plain] [-y | -n] [-q] SOURCE...\n" + "       " +
         name + " info FILE...\n" + "       " + name +
         " verify [--dat FILE] [--json] [-q] FILE...\n";
}

std::string HelpText(std::string_view program)
{
  return UsageText(program) +
         "\n"
         "convert  turns each .ISO/.IMG source into a .KEB image and each .KEB source into an "
         ".ISO\n"
         "         image, one after another, and prints one line of outcome per source.\n"
         "  -d DIR    write into DIR instead of each source's own folder\n"
         "  -m TEXT   description stored in the KEB header (default " +
         text::DEFAULT_DESCRIPTION +
         ")\n"
         "  --raw     keep whole 2352-byte sectors of a Mode 2 Form 1 source\n"
         "  --plain   store only the 2048 data bytes of each sector\n"
         "  -y, -n    answer Yes or No to the other questions (overwrite, start, boot area)\n"
         "  -q        no progress display\n"
         "  A question without an answer on the command line is asked on the terminal, or\n"
         "  answered No when standard input is not a terminal. Ctrl-C stops the conversion.\n"
         "info     shows size, sector size, date, layout and KEB header of each file.\n"
         "verify   checks every sector's sync, address, mode, subheader, EDC and ECC, and gives\n"
         "         the CRC-32, MD5 and SHA-1 of each file and the SHA-1 of its user data.\n"
         "  --dat FILE  look each file up in a Logiqx XML dat file of verified dumps\n"
         "  --json      one JSON document on standard output instead of the text report\n"
         "  -q          no progress display\n"
         "--help shows this text, --version the program's version.\n"
         "\n"
         "exit status: 0 all done (verify: every file good), 1 a conversion or file failed\n"
         "(verify: a file damaged, cut short, unreadable or not in the dat file), 64 usage error\n";
}

}  // namespace vavizi::cli
