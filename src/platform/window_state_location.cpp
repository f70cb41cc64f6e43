// The window state file's folder from the environment, and its reading and writing, through the
// standard library so that the same code builds for Windows.
#include "platform/window_state_location.h"

#include "core/window_state_file.h"
#include "platform/file_path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace vavizi
{

namespace
{

constexpr std::string_view PROGRAM_FOLDER = "vavizi";

bool IsAbsolute(std::string_view path)
{
  // Only a leading '/' counts as absolute; an empty value, which is what an unset variable gives,
  // never does, so the next choice is tried.
  return !path.empty() && path.front() == '/';
}

std::string WithoutTrailingSlashes(std::string_view path)
{
  // Every trailing slash goes, so joining with "/" doubles none: "/x/" and "/x//" both become
  // "/x", and "/" becomes empty.
  while (!path.empty() && path.back() == '/')
    path.remove_suffix(1);
  return std::string(path);
}

std::string Variable(const char* name)
{
  const char* value = std::getenv(name);
  // An unset variable and one set to nothing both give an empty string.
  return value ? std::string(value) : std::string();
}

std::optional<std::string> ReadWhole(const std::string& path)
{
  std::ifstream file(FilePath(path), std::ios::binary);
  // A file that is absent or cannot be opened gives nothing, which callers can tell apart from an
  // empty file.
  if (!file)
    return std::nullopt;
  // Binary mode keeps the stored line ends. The extra parentheses keep this from being read as a
  // function declaration.
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Creates `folder` and any missing parents, each readable by its owner only.
bool MakeFolder(const std::filesystem::path& folder)
{
  std::error_code error;
  if (std::filesystem::is_directory(folder, error))
    return true;
  std::vector<std::filesystem::path> missing;
  // Collects each missing path from the deepest up, stopping at the first one that exists or at a
  // root that is its own parent: with only "/h" present, "/h/.config/vavizi" yields it and
  // "/h/.config".
  for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, error);
       at = at.parent_path())
  {
    missing.push_back(at);
    if (at == at.parent_path())
      break;
  }
  // Shallowest first; false without an error means the folder already stands there, which is
  // accepted.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
  {
    if (!std::filesystem::create_directory(*it, error) && error)
      return false;
    std::filesystem::permissions(*it, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
  }
  // Catches a file standing where the folder should be, which raises no error above.
  return std::filesystem::is_directory(folder, error);
}

}  // namespace

WindowStateFiles LocateWindowStateFiles(StateFileRule rule, std::string_view start_directory,
                                        const ConfigurationEnvironment& environment)
{
  // `start_directory` already ends in its separator: "/work/" gives "/work/VAVIZI.SAV".
  const std::string in_start_directory = std::string(start_directory) + WINDOW_STATE_FILE_NAME;
  const WindowStateFiles in_start = {std::string(start_directory), in_start_directory, {}};
  if (rule == StateFileRule::StartDirectory)
    return in_start;
  std::string base;
  if (IsAbsolute(environment.xdg_config_home))
    base = WithoutTrailingSlashes(environment.xdg_config_home);
  else if (IsAbsolute(environment.home))
    base = WithoutTrailingSlashes(environment.home) + "/.config";
  else
    return in_start;

  WindowStateFiles files;
  files.folder = base + "/" + std::string(PROGRAM_FOLDER);
  files.path = files.folder + "/" + WINDOW_STATE_FILE_NAME;
  // Never the same file in both roles, and none without a start directory.
  if (!start_directory.empty() && in_start_directory != files.path)
    files.earlier = in_start_directory;
  return files;
}

ConfigurationEnvironment ProcessConfigurationEnvironment()
{
  ConfigurationEnvironment environment{Variable("XDG_CONFIG_HOME"), Variable("HOME")};
#ifndef _WIN32
  if (environment.home.empty())
  {
    // getpwuid can return null or a null home folder; home then stays empty.
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
      environment.home = user->pw_dir;
  }
#endif
  return environment;
}

WindowStateFiles ProcessWindowStateFiles(std::string_view start_directory)
{
  return LocateWindowStateFiles(PLATFORM_STATE_FILE_RULE, start_directory,
                                ProcessConfigurationEnvironment());
}

std::optional<std::string> ReadWindowStateFile(const WindowStateFiles& files)
{
  if (std::optional<std::string> content = ReadWhole(files.path))
    return content;
  std::error_code error;
  // A configured file that exists but cannot be read, or whose existence cannot be checked, yields
  // nothing rather than the earlier file.
  if (files.earlier.empty() || std::filesystem::exists(FilePath(files.path), error) || error)
    return std::nullopt;
  return ReadWhole(files.earlier);
}

bool WriteWindowStateFile(const WindowStateFiles& files, std::string_view content)
{
  if (!MakeFolder(FilePath(files.folder)))
    return false;
  // Text mode: CR LF line ends on Windows, as the file always had there.
  std::ofstream file(FilePath(files.path), std::ios::out | std::ios::trunc);
  if (!file)
    return false;
  file << content;
  // Closing flushes, so write errors that appear only when flushing show in fail().
  file.close();
  return !file.fail();
}

}  // namespace vavizi
