// Where the window state file is looked for and written, from the start directory and the
// environment, under both rules: the configuration folder (Linux) and the start directory
// (Windows). Reading and writing there run through the real window in window_state_test.
#include "platform/window_state_location.h"

#include <gtest/gtest.h>
#include <ostream>

namespace vavizi
{
namespace
{

// One row of the table: the rule, start directory and environment handed to
// LocateWindowStateFiles, and the three paths it must give back.
struct LocationCase
{
  // Becomes the suffix of the test's name through the generator below, so it must be unique in the
  // table and made only of letters, digits and underscores.
  const char* name;
  StateFileRule rule;
  const char* start_directory;
  // Filled from two strings in declaration order; the case names treat the first as the
  // configuration home and the second as the home folder.
  ConfigurationEnvironment environment;
  // Folder, path and earlier in that order; an empty earlier means no older file in the start
  // directory is looked for.
  WindowStateFiles expected;
};

// Found by googletest through argument-dependent lookup, so a failure names the case instead of
// dumping the struct's bytes.
void PrintTo(const LocationCase& value, std::ostream* out)
{
  *out << value.name;
}

class WindowStateLocation : public testing::TestWithParam<LocationCase>
{
};

TEST_P(WindowStateLocation, FollowsTheRuleAndTheEnvironment)
{
  const LocationCase& c = GetParam();
  // The three fields are compared one by one so a failure says which path went wrong.
  const WindowStateFiles files = LocateWindowStateFiles(c.rule, c.start_directory, c.environment);
  EXPECT_EQ(files.folder, c.expected.folder);
  EXPECT_EQ(files.path, c.expected.path);
  EXPECT_EQ(files.earlier, c.expected.earlier);
}

// Short names keep each table row on a few lines.
constexpr auto CONFIG = StateFileRule::ConfigurationFolder;
constexpr auto START = StateFileRule::StartDirectory;

// Under the folder rule a usable configuration home "/home/u/cfg" gives the folder
// "/home/u/cfg/vavizi", the path that folder plus "/VAVIZI.SAV", and the earlier file the start
// directory plus "VAVIZI.SAV"; a trailing slash is dropped, a relative value falls back to home
// plus "/.config", a missing or relative home keeps the start directory with no earlier file, and
// starting inside the folder itself leaves earlier empty.
const LocationCase LOCATION_CASES[] = {
    {"XdgConfigHome",
     CONFIG,
     "/work/",
     {"/home/u/cfg", "/home/u"},
     {"/home/u/cfg/vavizi", "/home/u/cfg/vavizi/VAVIZI.SAV", "/work/VAVIZI.SAV"}},
    {"XdgConfigHomeWithTrailingSlash",
     CONFIG,
     "/work/",
     {"/home/u/cfg/", "/home/u"},
     {"/home/u/cfg/vavizi", "/home/u/cfg/vavizi/VAVIZI.SAV", "/work/VAVIZI.SAV"}},
    {"HomeOnly",
     CONFIG,
     "/work/",
     {"", "/home/u"},
     {"/home/u/.config/vavizi", "/home/u/.config/vavizi/VAVIZI.SAV", "/work/VAVIZI.SAV"}},
    {"RelativeXdgConfigHomeIsIgnored",
     CONFIG,
     "/work/",
     {"cfg", "/home/u"},
     {"/home/u/.config/vavizi", "/home/u/.config/vavizi/VAVIZI.SAV", "/work/VAVIZI.SAV"}},
    {"RootHome",
     CONFIG,
     "/",
     {"", "/"},
     {"/.config/vavizi", "/.config/vavizi/VAVIZI.SAV", "/VAVIZI.SAV"}},
    {"NoConfigurationFolderKeepsTheStartDirectory",
     CONFIG,
     "/work/",
     {"", ""},
     {"/work/", "/work/VAVIZI.SAV", ""}},
    {"RelativeHomeKeepsTheStartDirectory",
     CONFIG,
     "/work/",
     {"", "home"},
     {"/work/", "/work/VAVIZI.SAV", ""}},
    {"StartedInTheConfigurationFolderHasNoEarlierFile",
     CONFIG,
     "/home/u/.config/vavizi/",
     {"", "/home/u"},
     {"/home/u/.config/vavizi", "/home/u/.config/vavizi/VAVIZI.SAV", ""}},
    {"StartDirectoryRuleIgnoresTheEnvironment",
     START,
     "C:\\WORK\\",
     {"/home/u/cfg", "/home/u"},
     {"C:\\WORK\\", "C:\\WORK\\VAVIZI.SAV", ""}},
    {"StartDirectoryRuleAtADriveRoot", START, "C:\\", {"", ""}, {"C:\\", "C:\\VAVIZI.SAV", ""}},
};

// Names each instance after its case, as in
// WindowState/WindowStateLocation.FollowsTheRuleAndTheEnvironment/HomeOnly.
INSTANTIATE_TEST_SUITE_P(WindowState, WindowStateLocation, testing::ValuesIn(LOCATION_CASES),
                         [](const testing::TestParamInfo<LocationCase>& case_info)
                         { return std::string(case_info.param.name); });

}  // namespace
}  // namespace vavizi
