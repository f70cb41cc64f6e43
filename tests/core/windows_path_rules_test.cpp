// The path rules on Windows: "\" and "/" both separate, "\" joins, and a drive letter's colon ends
// a drive-relative prefix.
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
  for (const FolderStep& step : FolderSteps(root, folder))
    lines.push_back(std::string(step.name) + "=" + std::string(step.path));
  return lines;
}

TEST(WindowsPathRules, SourceNameAndDestination)
{
  struct Case
  {
    const char* source;
    const char* folder;
    const char* name;
    const char* destination;
  };
  // .iso becomes .KEB and .KEB becomes .ISO. The join adds "\" only when the folder lacks a
  // trailing separator, adds none after a bare "C:" so the result stays drive-relative, and gives
  // the bare name for an empty folder. A root such as "D:\" has an empty name and no extension.
  const Case cases[] = {
      {"C:\\in\\disc.iso", "D:\\out", "disc.iso", "D:\\out\\disc.KEB"},
      {"C:/in/disc.iso", "D:\\out\\", "disc.iso", "D:\\out\\disc.KEB"},
      {"C:\\in/disc.KEB", "D:/out/", "disc.KEB", "D:/out/disc.ISO"},
      {"C:disc.iso", "C:", "disc.iso", "C:disc.KEB"},
      {"disc.iso", "", "disc.iso", "disc.KEB"},
      {"\\\\server\\share\\ディスク.iso", "\\\\server\\share", "ディスク.iso",
       "\\\\server\\share\\ディスク.KEB"},
      {"D:\\", "C:\\", "", nullptr},
      {"C:\\表\\ソ.img", "C:\\", "ソ.img", "C:\\ソ.KEB"},
  };
  // Every row is checked and reported, whatever an earlier one gave.
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.source);
    const std::string_view name = FileNameOf(c.source);
    EXPECT_EQ(name, c.name);
    const auto extension = ExtensionOf(name);
    if (!c.destination)
    {
      EXPECT_FALSE(extension);
      continue;
    }
    EXPECT_TRUE(extension);
    // A plan is sought only for an existing extension, and a missing plan skips just this row.
    const auto plan = extension ? PlanForExtension(*extension) : std::nullopt;
    EXPECT_TRUE(plan);
    if (!plan)
      continue;
    // The new extension replaces the old one on the base name, so disc.iso becomes disc.KEB.
    EXPECT_EQ(JoinPath(c.folder, std::string(BaseNameOf(name)) + plan->new_extension),
              c.destination);
  }
}

TEST(WindowsPathRules, FolderOfASource)
{
  // A bare name lies in ".", a drive-relative name keeps "C:", a root keeps its separator, and a
  // deeper folder loses the separator before the name. Either separator counts.
  const std::pair<const char*, const char*> cases[] = {
      {"disc.iso", "."},
      {"C:disc.iso", "C:"},
      {"C:\\disc.iso", "C:\\"},
      {"C:/disc.iso", "C:/"},
      {"\\disc.iso", "\\"},
      {"C:\\in\\disc.iso", "C:\\in"},
      {"in/sub\\disc.iso", "in/sub"},
      {"\\\\server\\share\\disc.iso", "\\\\server\\share"},
  };
  for (const auto& [path, folder] : cases)
    EXPECT_EQ(FolderOf(path), folder) << path;
}

TEST(WindowsPathRules, ArgumentsTakeTheSystemsSeparator)
{
  // Only "/" changes; backslashes and non-ASCII names pass through untouched.
  EXPECT_EQ(NativeSeparators("out/sub/disc.iso"), "out\\sub\\disc.iso");
  EXPECT_EQ(NativeSeparators("C:/表/ソ.iso"), "C:\\表\\ソ.iso");
  EXPECT_EQ(NativeSeparators("C:\\in\\disc.iso"), "C:\\in\\disc.iso");
}

TEST(WindowsPathRules, FolderStepsFromTheRootDown)
{
  struct Case
  {
    const char* root;
    const char* folder;
    std::vector<std::string> steps;
  };
  // The root comes first and names itself. Each later step is named by its last part and keeps the
  // separators as written, and a trailing separator adds no empty step.
  const Case cases[] = {
      {"C:\\", "C:\\", {"C:\\=C:\\"}},
      {"Z:\\",
       "Z:\\tmp\\a\\start",
       {"Z:\\=Z:\\", "tmp=Z:\\tmp", "a=Z:\\tmp\\a", "start=Z:\\tmp\\a\\start"}},
      {"C:\\", "C:\\表/ソ\\", {"C:\\=C:\\", "表=C:\\表", "ソ=C:\\表/ソ"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Steps(c.root, c.folder), c.steps) << c.folder;
}

}  // namespace
}  // namespace vavizi
