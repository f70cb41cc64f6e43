// What a selection in the source file list shows, and when it clears the information.
#include "core/file_selection.h"

#include "support/fake_front.h"

#include <gtest/gtest.h>

namespace vavizi
{
namespace
{

using testing::FakePanels;

// Both date fields come from one PackFatDateTime call, so every record built here carries the same
// packed date and time.
FileRecord Record(const char* name, std::uint64_t size)
{
  // FAT time keeps seconds in two-second steps, so the 9 seconds given here come back as 8 in the
  // time panel.
  const FatDateTime packed = PackFatDateTime({2000, 3, 5, 14, 7, 9});
  return {name, size, packed.date, packed.time};
}

TEST(SelectFile, FoundFileFillsAllFourPanels)
{
  ProgramState state;
  FakePanels panels;
  SelectFile(state, panels, "/in/a.iso", Record("a.iso", 1234567));
  EXPECT_EQ(state.file_selected, 1);
  EXPECT_EQ(state.remembered_file_name, "/in/a.iso");
  // The size is shown with a comma every three digits: 1234567 becomes "1,234,567".
  EXPECT_EQ(panels.Text(InfoPanel::Panel6), "1,234,567Byte");
  // For this record the sector-size panel holds question marks, not a number.
  EXPECT_EQ(panels.Text(InfoPanel::Panel12), "????Byte/ｾｸﾀ");
  EXPECT_EQ(panels.Text(InfoPanel::Panel8), "2000-03-05");
  EXPECT_EQ(panels.Text(InfoPanel::Panel10), "14:07:08");
}

TEST(SelectFile, NameWithoutDotClearsEverything)
{
  ProgramState state;
  FakePanels panels;
  // A name with no dot still updates the remembered name. Panel6 first receives the size and then
  // an empty text, so the size is written and then cleared.
  SelectFile(state, panels, "/in/noext", Record("noext", 10));
  EXPECT_EQ(state.file_selected, 0);
  EXPECT_EQ(state.remembered_file_name, "/in/noext");
  EXPECT_EQ(panels.texts[InfoPanel::Panel6], (std::vector<std::string>{"10Byte", ""}));
  EXPECT_EQ(panels.Text(InfoPanel::Panel8), "");
}

TEST(SelectFile, VanishedFileKeepsPanelsOnlyWhenItWasTheLastOneFound)
{
  ProgramState state;
  FakePanels panels;
  SelectFile(state, panels, "/in/a.iso", Record("a.iso", 2048));
  // Resetting the flag by hand lets the next call show whether the vanished-file path sets it back
  // to 1.
  state.file_selected = 0;

  // No record, but the same path as the last file found: the panels keep their text and the file
  // counts as selected again.
  SelectFile(state, panels, "/in/a.iso", std::nullopt);
  EXPECT_EQ(state.file_selected, 1);
  EXPECT_EQ(panels.Text(InfoPanel::Panel6), "2,048Byte");

  // A different path with no record clears the panels. The remembered name stays at the last file
  // that was found.
  SelectFile(state, panels, "/in/b.iso", std::nullopt);
  EXPECT_EQ(state.file_selected, 0);
  EXPECT_EQ(panels.Text(InfoPanel::Panel6), "");
  EXPECT_EQ(state.remembered_file_name, "/in/a.iso");
}

TEST(ClearFileInformation, EmptiesInOrder)
{
  ProgramState state;
  state.file_selected = 1;
  FakePanels panels;
  ClearFileInformation(state, panels);
  EXPECT_EQ(state.file_selected, 0);
  // Each log entry is "text PanelN " followed by an empty text, written in the order 6, 8, 10, 12.
  EXPECT_EQ(panels.log, (std::vector<std::string>{"text Panel6 ", "text Panel8 ", "text Panel10 ",
                                                  "text Panel12 "}));
}

}  // namespace
}  // namespace vavizi
