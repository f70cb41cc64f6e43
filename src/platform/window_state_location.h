// Where the window state file "VAVIZI.SAV" lives, and its reading and writing there. On a desktop
// with drive letters it stays in the start directory, as it always has; on Linux it lives in the
// user's configuration folder, so that starting the program from another folder neither leaves a
// file there nor forgets where the window stood. A file that an earlier version left in the start
// directory is still read while the configuration folder has none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vavizi
{

enum class StateFileRule
{
  StartDirectory,       // the start directory, as on the original desktop
  ConfigurationFolder,  // $XDG_CONFIG_HOME/vavizi/, else ~/.config/vavizi/
};

// Chosen when the program is built: both rules compile everywhere, and the tests try both.
#ifdef _WIN32
inline constexpr StateFileRule PLATFORM_STATE_FILE_RULE = StateFileRule::StartDirectory;
#else
inline constexpr StateFileRule PLATFORM_STATE_FILE_RULE = StateFileRule::ConfigurationFolder;
#endif

// The variables the configuration folder is found by; empty when unset.
struct ConfigurationEnvironment
{
  std::string xdg_config_home;
  std::string home;
};

struct WindowStateFiles
{
  std::string folder;   // holds the file; created, with its parents, when the file is written
  std::string path;     // the file read first and the only one written
  std::string earlier;  // an earlier version's file, read when `path` does not exist; or empty
};

// The files for `start_directory` (ending in its separator) under `rule`. A relative
// XDG_CONFIG_HOME is ignored, as the base directory rules say; with neither it nor an absolute
// home folder there is no configuration folder, and the start directory serves.
[[nodiscard]] WindowStateFiles LocateWindowStateFiles(StateFileRule rule,
                                                      std::string_view start_directory,
                                                      const ConfigurationEnvironment& environment);

// The process's environment; the home folder from the user database when HOME is unset.
[[nodiscard]] ConfigurationEnvironment ProcessConfigurationEnvironment();

// LocateWindowStateFiles with this platform's rule and the process's environment.
[[nodiscard]] WindowStateFiles ProcessWindowStateFiles(std::string_view start_directory);

// The content of `files.path`, or of `files.earlier` when `files.path` does not exist; nothing
// when neither can be read.
[[nodiscard]] std::optional<std::string> ReadWindowStateFile(const WindowStateFiles& files);

// Replaces `files.path` with `content`, creating its folder (mode 0700) first; false when the
// folder or the file cannot be made, and then nothing else is tried. The earlier file is left as
// it is: it belongs to the user, and once `files.path` exists it is no longer read.
bool WriteWindowStateFile(const WindowStateFiles& files, std::string_view content);

}  // namespace vavizi
