// The path rules where "/" is the one separator and a backslash is an ordinary byte of a name.
#include "core/path_rules.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace vavizi
{
namespace
{

// The steps as "name=path" lines, so that a table can state them whole.
std::vector<std::string> Steps(std::string_view root, std::string_view folder)
{
  std::vector<std::string> lines;
  // Each step becomes one "name=path" line, so a whole list compares in one check.
  for (const FolderStep& step : FolderSteps(root, folder))
    lines.push_back(std::string(step.name) + "=" + std::string(step.path));
  return lines;
}

TEST(PathRules, SourceNameExtensionAndDestination)
{
  struct Case
  {
    const char* source;
    const char* folder;
    const char* extension;    // nullptr when the name has no dot
    const char* destination;  // nullptr when the extension is refused
  };
  // The extension is upper-cased and runs from the first dot of the file name, so "disc.old.iso"
  // gives ".OLD.ISO", which is refused. Dots in folder names are ignored. ".iso" has an empty base
  // and gives "/out/.KEB".
  const Case cases[] = {
      {"/in/disc.keb", "/", ".KEB", "/disc.ISO"},
      {"/in/disc.KEB", "/out", ".KEB", "/out/disc.ISO"},
      {"/in/disc.iso", "/out", ".ISO", "/out/disc.KEB"},
      {"/in/disc.img", "/out/", ".IMG", "/out/disc.KEB"},
      {"/cd.images/disc.iso", "/out", ".ISO", "/out/disc.KEB"},
      {"/in/disc.iso", "/OUT.2", ".ISO", "/OUT.2/disc.KEB"},
      {"/in/disc.old.iso", "/out", ".OLD.ISO", nullptr},
      {"/in/disc", "/out", nullptr, nullptr},
      {"/in.d/disc", "/out", nullptr, nullptr},
      {"/in/.iso", "/out", ".ISO", "/out/.KEB"},
      {"/in/disc.txt", "/out", ".TXT", nullptr},
      {"/in/ディスク.iso", "/出力", ".ISO", "/出力/ディスク.KEB"},
      {"/in/x\\y.iso", "/a\\", ".ISO", "/a\\/x\\y.KEB"},
  };
  // Every row is checked and reported, whatever an earlier one gave.
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.source);
    const std::string_view name = FileNameOf(c.source);
    const auto extension = ExtensionOf(name);
    EXPECT_EQ(extension.has_value(), c.extension != nullptr);
    // A mismatch has already been reported above. Skipping the row avoids dereferencing an empty
    // optional.
    if (!extension || c.extension == nullptr)
      continue;
    EXPECT_EQ(*extension, c.extension);
    const auto plan = PlanForExtension(*extension);
    EXPECT_EQ(plan.has_value(), c.destination != nullptr);
    if (!plan || c.destination == nullptr)
      continue;
    // The destination is the target folder joined with the base name and the plan's new extension.
    // The source folder plays no part.
    EXPECT_EQ(JoinPath(c.folder, std::string(BaseNameOf(name)) + plan->new_extension),
              c.destination);
  }
}

TEST(PathRules, JoinAddsOneSeparatorAndKeepsTheCurrentFolderBare)
{
  EXPECT_EQ(JoinPath("/", "a.iso"), "/a.iso");
  EXPECT_EQ(JoinPath("/srv", "a.iso"), "/srv/a.iso");
  // A trailing slash on the folder is not doubled.
  EXPECT_EQ(JoinPath("/srv/", "a.iso"), "/srv/a.iso");
  // An empty folder gives the bare name, with no separator in front.
  EXPECT_EQ(JoinPath("", "a.iso"), "a.iso");
}

TEST(PathRules, FolderOfASource)
{
  // Only "/" separates. A name with no slash gives ".", a name directly under the root gives "/",
  // and "a//disc.iso" drops only the last slash. Paths written with backslashes count as plain
  // names.
  const std::pair<const char*, const char*> cases[] = {
      {"disc.iso", "."},       {"/disc.iso", "/"},          {"in/disc.iso", "in"},
      {"/in/disc.iso", "/in"}, {"a//disc.iso", "a/"},       {"C:\\in\\disc.iso", "."},
      {"in\\disc.iso", "."},   {"/in.d/x\\y.iso", "/in.d"},
  };
  for (const auto& [path, folder] : cases)
    EXPECT_EQ(FolderOf(path), folder) << path;
  EXPECT_EQ(NativeSeparators("a\\b/c"), "a\\b/c") << "nothing to change";
}

TEST(PathRules, FolderStepsFromTheRootDown)
{
  struct Case
  {
    const char* root;
    const char* folder;
    std::vector<std::string> steps;
  };
  // The first step is the whole root. Each later step names one component, and its path is the
  // folder's prefix exactly as written, doubled slashes included. A trailing slash adds no empty
  // step.
  const Case cases[] = {
      {"/", "/", {"/=/"}},
      {"/", "/home/alice", {"/=/", "home=/home", "alice=/home/alice"}},
      {"/", "//srv//a/", {"/=/", "srv=//srv", "a=//srv//a"}},
      {"/media/usb", "/media/usb", {"/media/usb=/media/usb"}},
      {"/media/usb",
       "/media/usb/ディスク/x\\y",
       {"/media/usb=/media/usb", "ディスク=/media/usb/ディスク", "x\\y=/media/usb/ディスク/x\\y"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Steps(c.root, c.folder), c.steps) << c.folder;
}

}  // namespace
}  // namespace vavizi
