// Each drive's own current folder, over drives whose roots are temporary folders, and the system's
// own drive table.
#include "platform/drive_folders.h"

#include "platform/current_folder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace vavizi
{
namespace
{

class DriveFoldersTest : public testing::Test
{
protected:
  // The folders are made after every member is built; m_table only holds their paths.
  DriveFoldersTest()
  {
    m_folder.MakeFolder("c/work/old");
    m_folder.MakeFolder("d/out");
  }
  ~DriveFoldersTest() override { static_cast<void>(ChangeCurrentFolder(m_start)); }

  // Members start in this order: m_start captures the folder before any test moves it, m_table
  // needs m_folder, and m_folders needs m_table.
  std::string m_start = CurrentFolder();
  test::TempFolder m_folder;
  FixedDriveTable m_table{{{'c', m_folder / "c", false}, {'d', m_folder / "d", false}}};
  DriveFolders m_folders{m_table};
};

TEST_F(DriveFoldersTest, DefaultsToTheRootOrTheProcesssFolderOnThatDrive)
{
  ASSERT_TRUE(ChangeCurrentFolder(m_folder / "c/work"));
  // With nothing remembered, drive c gives the process's current folder because that lies on c.
  // Drive d gives its root, and an unknown letter gives an empty string.
  EXPECT_EQ(m_folders.FolderOf('c'), CurrentFolder());
  EXPECT_EQ(m_folders.FolderOf('d'), m_folder / "d");
  EXPECT_EQ(m_folders.FolderOf('e'), "");
}

TEST_F(DriveFoldersTest, RemembersOneFolderPerDrive)
{
  m_folders.Remember(m_folder / "c/work/old");
  m_folders.Remember(m_folder / "d/out");
  // A later folder on the same drive replaces the earlier one, and letters match in either case.
  m_folders.Remember(m_folder / "c/work");
  EXPECT_EQ(m_folders.FolderOf('c'), m_folder / "c/work");
  EXPECT_EQ(m_folders.FolderOf('D'), m_folder / "d/out");
}

TEST_F(DriveFoldersTest, ClimbsOutOfAFolderRemovedSince)
{
  m_folders.Remember(m_folder / "c/work/old");
  ASSERT_EQ(::rmdir((m_folder / "c/work/old").c_str()), 0);
  // The remembered folder is gone, so the look-up climbs to its nearest existing parent.
  EXPECT_EQ(m_folders.FolderOf('c'), m_folder / "c/work");
}

TEST_F(DriveFoldersTest, IgnoresAFolderOnNoDrive)
{
  m_folders.Remember("/nowhere/else");
  EXPECT_EQ(m_folders.FolderOf('d'), m_folder / "d");
}

TEST(SystemDriveTable, RootFileSystemIsDriveC)
{
  SystemDriveTable table;
  ASSERT_FALSE(table.Drives().empty());
  // "/" is drive c, and the later drives are sorted by root and lettered on from c without gaps.
  EXPECT_EQ(table.Drives().front().letter, 'c');
  EXPECT_EQ(table.Drives().front().root, "/");
  EXPECT_EQ(table.RootOf('C'), "/");
  const std::optional<Drive> drive = table.DriveOf(std::string_view(CurrentFolder()));
  EXPECT_TRUE(drive);
  for (std::size_t i = 1; i < table.Drives().size(); ++i)
  {
    EXPECT_LT(table.Drives()[i - 1].root, table.Drives()[i].root);
    EXPECT_EQ(table.Drives()[i].letter, static_cast<char>('c' + i));
  }
}

}  // namespace
}  // namespace vavizi
