// The system layer on Windows, on real folders: the drive letters, the current folder and the plain
// form of folder paths with drive letters, folder listings with Japanese names and without hidden
// entries, the look-up of one file with its local time packed in FAT form (TZ is set for the test
// program), free space.
#include "platform/current_folder.h"
#include "platform/drive_space.h"
#include "platform/drive_table.h"
#include "platform/file_lookup.h"
#include "platform/folder_listing.h"
#include "platform/folder_space.h"
#include "platform/window_state_location.h"
#include "platform/windows_text.h"
#include "support/system_error_printing.h"
#include "support/windows_temp_folder.h"

#include <windows.h>

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>

namespace vavizi
{
namespace
{

using test::NativePath;
using test::WindowsTempFolder;

TEST(WindowsDrives, AreTheSystemsLettersWithTheirRoots)
{
  SystemDriveTable table;
  const std::vector<Drive>& drives = table.Drives();
  ASSERT_FALSE(drives.empty());
  // Zero is below every letter, so the first drive always passes the order check.
  char previous = 0;
  for (const Drive& drive : drives)
  {
    EXPECT_TRUE(drive.letter >= 'a' && drive.letter <= 'z') << drive.letter;
    EXPECT_GT(drive.letter, previous) << "in letter order";
    // The root is the letter in upper case followed by ":\", as 'c' gives "C:\".
    EXPECT_EQ(drive.root, std::string(1, static_cast<char>(drive.letter - 'a' + 'A')) + ":\\");
    previous = drive.letter;
  }
  const std::string current = CurrentFolder();
  const std::optional<Drive> of_current = table.DriveOf(std::string_view(current));
  ASSERT_TRUE(of_current) << current;
  // The current folder starts with an upper-case letter, compared here in lower case.
  EXPECT_EQ(of_current->letter, current[0] - 'A' + 'a');
  // A lower-case drive in a path still maps to the upper-case root.
  EXPECT_EQ(table.DriveOf(std::string_view("c:\\some\\where"))->root, "C:\\");
  // A UNC path belongs to no drive letter.
  EXPECT_FALSE(table.DriveOf(std::string_view("\\\\server\\share\\x")));

  SystemDriveSpace space(table);
  EXPECT_GT(space.FreeBytes(of_current->letter), 0);
}

struct PlainCase
{
  // Resolved against base, which is itself a plain folder path.
  const char* path;
  const char* base;
  const char* expected;
};

// Failures show the path in quotes and the base it was resolved in.
void PrintTo(const PlainCase& value, std::ostream* out)
{
  *out << '"' << value.path << "\" in " << value.base;
}

class WindowsPlainFolderPath : public testing::TestWithParam<PlainCase>
{
};

TEST_P(WindowsPlainFolderPath, ResolvesByName)
{
  EXPECT_EQ(PlainFolderPath(GetParam().path, GetParam().base), GetParam().expected);
}

// Forward slashes and repeated separators become one "\", a trailing separator is dropped except
// at a root, "." vanishes and ".." removes the previous name but never climbs above the drive or
// share root, relative names and "D:sub" join the base, empty gives the base, and a leading "\"
// takes the base's drive root.
const PlainCase PLAIN_CASES[] = {
    {"C:\\", "D:\\x", "C:\\"},
    {"c:/Users/alice/", "D:\\", "C:\\Users\\alice"},
    {"C:\\\\Users\\\\\\alice", "D:\\", "C:\\Users\\alice"},
    {"C:\\Users\\.\\alice\\..\\bob", "D:\\", "C:\\Users\\bob"},
    {"C:\\..\\..", "D:\\", "C:\\"},
    {"sub", "C:\\Users\\alice", "C:\\Users\\alice\\sub"},
    {"..", "C:\\Users\\alice", "C:\\Users"},
    {"..\\..\\..", "C:\\Users", "C:\\"},
    {"", "C:\\srv", "C:\\srv"},
    {"\\top", "D:\\deep\\folder", "D:\\top"},
    {"D:sub", "D:\\work", "D:\\work\\sub"},
    {"ディスク 1", "E:\\", "E:\\ディスク 1"},
    {"\\\\server\\share\\a\\..\\b", "C:\\", "\\\\server\\share\\b"},
    {"\\\\server\\share", "C:\\", "\\\\server\\share\\"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowsPlainFolderPath, testing::ValuesIn(PLAIN_CASES));

class WindowsFolders : public testing::Test
{
protected:
  // Restores the folder that was current at construction, ignoring failure, so a test that changes
  // it does not move the ones after it.
  ~WindowsFolders() override { static_cast<void>(ChangeCurrentFolder(m_start)); }
  // Declared before the temporary folder, so it is read before that folder is made.
  std::string m_start = CurrentFolder();
  WindowsTempFolder m_folder;
};

TEST_F(WindowsFolders, CurrentFolderTakesAndGivesJapaneseNames)
{
  const std::string folder = m_folder.MakeFolder("ディスク～表");
  ASSERT_TRUE(ChangeCurrentFolder(folder));
  EXPECT_EQ(CurrentFolder(), folder);
  // A file, a missing name and the empty string are all refused, and the current folder stays as
  // it was.
  EXPECT_FALSE(ChangeCurrentFolder(m_folder.MakeFile("plain.iso")));
  EXPECT_FALSE(ChangeCurrentFolder(m_folder / "missing"));
  EXPECT_FALSE(ChangeCurrentFolder(""));
  EXPECT_EQ(CurrentFolder(), folder);
}

TEST_F(WindowsFolders, ListingLeavesOutHiddenEntriesAndKeepsNames)
{
  m_folder.MakeFolder("Beta");
  m_folder.MakeFolder("alpha");
  m_folder.MakeFolder(".dotted");
  const std::string hidden_folder = m_folder.MakeFolder("hidden");
  m_folder.MakeFile("b.ISO");
  m_folder.MakeFile("A.iso");
  m_folder.MakeFile("ディスク.iso");
  const std::string hidden_file = m_folder.MakeFile("secret.iso");
  ASSERT_TRUE(::SetFileAttributesW(SystemPath(hidden_folder).c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(::SetFileAttributesW(SystemPath(hidden_file).c_str(), FILE_ATTRIBUTE_HIDDEN));

  // Sorted without regard to case, "alpha" before "Beta"; the hidden folder and the name starting
  // with "." are both left out.
  EXPECT_EQ(ListSubFolders(m_folder.Path()), (std::vector<std::string>{"alpha", "Beta"}));
  // File names keep their case, sorted without regard to it; the hidden file is left out.
  EXPECT_EQ(ListPlainFiles(m_folder.Path()),
            (std::vector<std::string>{"A.iso", "b.ISO", "ディスク.iso"}));
  // A missing folder lists as empty rather than failing.
  EXPECT_TRUE(ListPlainFiles(m_folder / "missing").empty());

  EXPECT_TRUE(IsFolder(m_folder / "alpha"));
  // An empty SystemError means the folder is usable.
  EXPECT_EQ(FolderProblem(m_folder / "alpha"), SystemError{});
  EXPECT_EQ(FolderProblem(m_folder / "A.iso"), NOT_A_FOLDER);
  EXPECT_EQ(FolderProblem(m_folder / "missing"), Win32Error(ERROR_FILE_NOT_FOUND));
  EXPECT_GT(FreeBytesOfFolder(m_folder / "alpha"), 0);
  // -1 stands for a folder whose free space cannot be found.
  EXPECT_EQ(FreeBytesOfFolder(m_folder / "missing"), -1);
}

// The state file lives in the start folder, whose name the ANSI code page (1252 in the test
// prefix) cannot hold: it is reached by its wide path, and written as Windows text.
TEST_F(WindowsFolders, StateFileInAStartFolderWithAJapaneseName)
{
  // Joining the empty string leaves a trailing separator, so the state file name can be appended
  // directly.
  const std::string start = JoinPath(m_folder.MakeFolder("開始～表"), "");
  const WindowStateFiles files = ProcessWindowStateFiles(start);
  EXPECT_EQ(files.path, start + "VAVIZI.SAV");
  // No file has been written yet, so nothing is read.
  EXPECT_FALSE(ReadWindowStateFile(files));
  ASSERT_TRUE(WriteWindowStateFile(files, "10\n20\nc\nC:\\表\nd\nD:\\\n"));
  std::ifstream written(NativePath(files.path), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(written)), {});
  // Each LF written becomes CR LF on disk.
  EXPECT_EQ(bytes, "10\r\n20\r\nc\r\nC:\\表\r\nd\r\nD:\\\r\n");
  // Reading returns the file's bytes as stored, CR LF included.
  EXPECT_EQ(ReadWindowStateFile(files), bytes);
}

// 2000-03-05 05:07:09 UTC, which is 14:07:09 in Tokyo (no daylight saving time).
FILETIME SomeWriteTime()
{
  // Zero-initialised, so milliseconds and the day of the week are zero.
  SYSTEMTIME utc{};
  utc.wYear = 2000;
  utc.wMonth = 3;
  utc.wDay = 5;
  utc.wHour = 5;
  utc.wMinute = 7;
  utc.wSecond = 9;
  FILETIME time{};
  ::SystemTimeToFileTime(&utc, &time);
  // The conversion's return value is not checked; on failure the time stays zero.
  return time;
}

TEST_F(WindowsFolders, LookUpGivesSizeAndLocalTimeInFatForm)
{
  const std::string path = m_folder.MakeFile("ディスク.img", "x");
  // More than 4 GiB, so the recorded size needs all 64 bits.
  std::filesystem::resize_file(NativePath(path), (std::uintmax_t{5} << 30) + 2352);
  {
    // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs.
    const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const FILETIME written = SomeWriteTime();
    // Only the last-write time is set; creation and access times are left alone.
    EXPECT_TRUE(::SetFileTime(handle, nullptr, nullptr, &written));
    ::CloseHandle(handle);
  }

  // Starting from a non-empty error proves LookUpFile clears it on success.
  SystemError error = NOT_A_FOLDER;
  const std::optional<FileRecord> record = LookUpFile(path, &error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(error, SystemError{});
  EXPECT_EQ(record->name, "ディスク.img");
  EXPECT_EQ(record->size, (std::uint64_t{5} << 30) + 2352);
  // FAT form keeps seconds in two-second units, so 9 seconds is stored as 4 and shown as 08.
  EXPECT_EQ(DateText(record->date) + " " + TimeText(record->time), "2000-03-05 14:07:08");

  EXPECT_FALSE(LookUpFile(m_folder.Path(), &error));
  // A folder is refused with NOT_A_REGULAR_FILE and a missing path with ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(error, NOT_A_REGULAR_FILE) << "a folder is no file";
  EXPECT_FALSE(LookUpFile(m_folder / "missing.iso", &error));
  EXPECT_EQ(error, Win32Error(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace vavizi
