// Folders as the browsers see them: the plain form of a path, the process's current folder, the
// listing of sub-folders and plain files with byte-exact names, free space.
#include "platform/current_folder.h"
#include "platform/drive_space.h"
#include "platform/folder_listing.h"
#include "platform/folder_space.h"
#include "support/system_error_printing.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace vavizi
{
namespace
{

struct PlainCase
{
  const char* path;
  const char* base;
  const char* expected;
};

// Shows the path in quotes before its base, so an empty path stays visible in failure messages.
void PrintTo(const PlainCase& value, std::ostream* out)
{
  *out << '"' << value.path << "\" in " << value.base;
}

class PlainFolderPathCase : public testing::TestWithParam<PlainCase>
{
};

TEST_P(PlainFolderPathCase, ResolvesByName)
{
  EXPECT_EQ(PlainFolderPath(GetParam().path, GetParam().base), GetParam().expected)
      << GetParam().path << " in " << GetParam().base;
}

// Paths are resolved by name only. Repeated slashes collapse, "." drops out, and ".." removes the
// part before it but stops at "/". A trailing slash goes, a relative path joins the base, and an
// empty path gives the base itself.
const PlainCase PLAIN_CASES[] = {
    {"/", "/x", "/"},
    {"/home/alice/", "/", "/home/alice"},
    {"//home///alice", "/", "/home/alice"},
    {"/home/./alice/../bob", "/", "/home/bob"},
    {"/..", "/", "/"},
    {"/../../etc", "/", "/etc"},
    {"sub", "/home/alice", "/home/alice/sub"},
    {"..", "/home/alice", "/home"},
    {"../..", "/home", "/"},
    {".", "/srv", "/srv"},
    {"", "/srv", "/srv"},
    {"My Disc", "/media", "/media/My Disc"},
};

INSTANTIATE_TEST_SUITE_P(CurrentFolder, PlainFolderPathCase, testing::ValuesIn(PLAIN_CASES));

// Restores the process's current folder after each test that changes it.
class CurrentFolderChange : public testing::Test
{
protected:
  // Goes back to m_start, which is captured before any test body runs.
  ~CurrentFolderChange() override { static_cast<void>(ChangeCurrentFolder(m_start)); }
  std::string m_start = CurrentFolder();
  test::TempFolder m_folder;
};

TEST_F(CurrentFolderChange, ChangesToAFolderWithByteExactName)
{
  const std::string folder = m_folder.MakeFolder("\x83\x66\x83\x42\x83\x58\x83\x4e");  // "ディスク"
  ASSERT_TRUE(ChangeCurrentFolder(folder));
  char resolved[4096];
  // realpath resolves any links on the way to the temporary folder, and CurrentFolder must give
  // that resolved path with the name's bytes unchanged.
  ASSERT_NE(::realpath(folder.c_str(), resolved), nullptr);
  EXPECT_EQ(CurrentFolder(), resolved);
}

TEST_F(CurrentFolderChange, RefusesWhatCannotBeEnteredAndStays)
{
  ASSERT_TRUE(ChangeCurrentFolder(m_folder.Path()));
  const std::string before = CurrentFolder();
  const std::string file = m_folder.MakeFile("plain.iso");
  // A plain file, a missing folder and an empty path are each refused, and none of them moves the
  // current folder.
  EXPECT_FALSE(ChangeCurrentFolder(file));
  EXPECT_FALSE(ChangeCurrentFolder(m_folder / "missing"));
  EXPECT_FALSE(ChangeCurrentFolder(""));
  EXPECT_EQ(CurrentFolder(), before);
}

TEST(FolderListing, ListsByKindWithoutHiddenEntriesInOrder)
{
  test::TempFolder folder;
  folder.MakeFolder("Beta");
  folder.MakeFolder("alpha");
  folder.MakeFolder(".hidden");
  folder.MakeFile("b.ISO");
  folder.MakeFile("A.iso");
  folder.MakeFile(".secret.iso");
  folder.MakeFile("\x83\x65.iso");
  ASSERT_EQ(::symlink("alpha", (folder / "to-alpha").c_str()), 0);
  ASSERT_EQ(::symlink("b.ISO", (folder / "to-b.iso").c_str()), 0);
  ASSERT_EQ(::symlink("gone", (folder / "dangling.iso").c_str()), 0);
  ASSERT_EQ(::mkfifo((folder / "pipe.iso").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("pipe.iso", (folder / "to-pipe.iso").c_str()), 0);

  // Names starting with a dot are left out, names sort ignoring letter case, and a link is listed
  // by what it points to. The dangling link, the FIFO and the link to it appear in neither list.
  // The name starting with byte 0x83 sorts last, above every ASCII letter.
  EXPECT_EQ(ListSubFolders(folder.Path()), (std::vector<std::string>{"alpha", "Beta", "to-alpha"}));
  EXPECT_EQ(ListPlainFiles(folder.Path()),
            (std::vector<std::string>{"A.iso", "b.ISO", "to-b.iso", "\x83\x65.iso"}));
  // A filter sees names only; what it keeps is still listed by kind.
  EXPECT_EQ(
      ListPlainFiles(folder.Path(), [](const std::string& name) { return name.ends_with(".iso"); }),
      (std::vector<std::string>{"A.iso", "to-b.iso", "\x83\x65.iso"}));
  // A missing folder lists as empty.
  EXPECT_TRUE(ListPlainFiles(folder / "missing").empty());
}

TEST(FolderListing, ProblemSaysWhatStandsInsteadOfAFolder)
{
  test::TempFolder folder;
  folder.MakeFolder("alpha");
  folder.MakeFile("A.iso");
  ASSERT_EQ(::symlink("alpha", (folder / "to-alpha").c_str()), 0);
  // An empty SystemError means no problem, and a link to a folder counts as a folder. A path that
  // runs through a file gives ENOTDIR, not ENOENT.
  EXPECT_EQ(FolderProblem(folder / "alpha"), SystemError{});
  EXPECT_EQ(FolderProblem(folder / "to-alpha"), SystemError{});
  EXPECT_EQ(FolderProblem(folder / "A.iso"), NOT_A_FOLDER);
  EXPECT_EQ(FolderProblem(folder / "missing"), ErrnoError(ENOENT));
  EXPECT_EQ(FolderProblem(folder / "A.iso/x"), ErrnoError(ENOTDIR));
}

TEST(DriveSpace, ReportsFreeBytesOfARealDriveInEitherCase)
{
  test::TempFolder folder;
  FixedDriveTable table({{'c', folder.Path(), false}, {'d', folder / "missing", false}});
  // Free space is -1 for a drive whose root is missing, for a letter not in the table and for an
  // empty folder path; letters match in either case.
  SystemDriveSpace space(table);
  EXPECT_GE(space.FreeBytes('c'), 0);
  EXPECT_GE(space.FreeBytes('C'), 0);
  EXPECT_TRUE(space.CanReport('C'));
  EXPECT_EQ(space.FreeBytes('d'), -1);
  EXPECT_FALSE(space.CanReport('d'));
  EXPECT_EQ(space.FreeBytes('e'), -1);
  EXPECT_FALSE(space.CanReport('#'));
  EXPECT_EQ(FreeBytesOfFolder(""), -1);
}

}  // namespace
}  // namespace vavizi
