// Outputs and sources on Windows' file systems, through the wide calls: a new image takes its
// destination's name only when committed and is a hidden temporary until then; what stood at the
// name survives a discard and is replaced as an entry on commit; a process ended in the middle
// leaves nothing; Japanese names and paths past the classic 260 characters work whatever the code
// page; refusals carry the system's reason.
#include "platform/windows_file_system.h"

#include "core/path_rules.h"
#include "platform/windows_text.h"
#include "support/system_error_printing.h"
#include "support/windows_temp_folder.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace vavizi
{
namespace
{

namespace fs = std::filesystem;

using TempFolder = test::WindowsTempFolder;
using test::NativePath;

// The folder's entries, a hidden temporary shown as "temporary" (hidden) or "TEMPORARY" (not). Read
// by the system's own search, which takes long paths as the standard library's here does not.
std::set<std::string> Seen(const std::string& folder)
{
  std::set<std::string> names;
  WIN32_FIND_DATAW entry{};
  // SystemPath gives the wide form the system call takes; a folder that is missing or cannot be
  // searched yields the empty set, which looks the same as an empty folder.
  const HANDLE search = ::FindFirstFileW(SystemPath(JoinPath(folder, "*")).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE)
    return names;
  do
  {
    const std::string name = Narrow(entry.cFileName);
    // The search reports "." and ".." inside non-root folders; skipping them keeps the set to real
    // entries.
    if (name == "." || name == "..")
      continue;
    // The temporary's name varies from run to run, so every temporary collapses to one word; being
    // a set, two hidden temporaries would still show as one.
    if (name.starts_with(".vavizi-") && name.ends_with(".tmp"))
      names.insert((entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0 ? "temporary"
                                                                         : "TEMPORARY");
    else
      names.insert(name);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  // The search handle is released only after the loop, so any early return inside it would leave
  // the handle open.
  return names;
}

std::string Content(const std::string& path)
{
  // Binary mode keeps CR and LF bytes as they are; a file that cannot be opened reads as the empty
  // string.
  std::ifstream in(NativePath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& content)
{
  // Creates or truncates the file; the temporary stream is flushed and closed at the end of the
  // statement, before the next line runs.
  std::ofstream(NativePath(path), std::ios::binary) << content;
}

bool Write(File& file, const std::string& text)
{
  // Hands the text's bytes to WriteAll unchanged and returns whether WriteAll reports success.
  return file.WriteAll(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Each test gets a fresh temporary folder; members are destroyed in reverse order, so the file
// system goes before the folder.
class WindowsOutput : public ::testing::Test
{
protected:
  TempFolder m_folder;
  WindowsFileSystem m_files;
};

TEST_F(WindowsOutput, NewImageIsAHiddenTemporaryUntilCommitted)
{
  const std::string destination = m_folder / "ディスク.KEB";
  Opened<OutputFile> output = m_files.CreateOutput(destination);
  ASSERT_TRUE(output.file) << output.error;
  ASSERT_TRUE(Write(*output.file, "whole image"));
  // Lower case "temporary" means the hidden attribute is set while the image is still open.
  EXPECT_EQ(Seen(m_folder.Path()), std::set<std::string>{"temporary"});
  // The destination name does not exist at all until Commit.
  EXPECT_FALSE(m_files.Exists(destination));
  EXPECT_TRUE(output.file->Commit());
  EXPECT_EQ(Content(destination), "whole image");
  EXPECT_EQ(Seen(m_folder.Path()), std::set<std::string>{"ディスク.KEB"});
  // A zero result of the mask means the committed file no longer carries the hidden attribute.
  EXPECT_EQ(::GetFileAttributesW(SystemPath(destination).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsOutput, DiscardLeavesTheOldImageAndNothingElse)
{
  const std::string destination = m_folder / "disc.KEB";
  Put(destination, "old image");
  Opened<OutputFile> output = m_files.CreateOutput(destination);
  ASSERT_TRUE(output.file);
  ASSERT_TRUE(Write(*output.file, "half"));
  // While writing, the old image stands untouched beside the hidden temporary.
  EXPECT_EQ(Seen(m_folder.Path()), (std::set<std::string>{"disc.KEB", "temporary"}));
  // Close without Commit is the discard: the old image stays and the temporary goes.
  EXPECT_TRUE(output.file->Close());
  EXPECT_EQ(Content(destination), "old image");
  EXPECT_EQ(Seen(m_folder.Path()), std::set<std::string>{"disc.KEB"});

  // Dropped without a word, as when a run ends by an exception: the same.
  Opened<OutputFile> dropped = m_files.CreateOutput(destination);
  ASSERT_TRUE(dropped.file);
  ASSERT_TRUE(Write(*dropped.file, "half"));
  // Destroying the output without Close or Commit must also remove the temporary.
  dropped.file.reset();
  EXPECT_EQ(Seen(m_folder.Path()), std::set<std::string>{"disc.KEB"});
}

TEST_F(WindowsOutput, CommitReplacesAnotherNameOfAFileAsAnEntry)
{
  const std::string other = m_folder / "precious.bin";
  const std::string destination = m_folder / "disc.KEB";
  Put(other, "precious");
  ASSERT_TRUE(
      ::CreateHardLinkW(SystemPath(destination).c_str(), SystemPath(other).c_str(), nullptr));
  // Equal identities prove the two names are one file before the commit.
  EXPECT_EQ(m_files.IdentityOf(destination), m_files.IdentityOf(other));
  Opened<OutputFile> output = m_files.CreateOutput(destination);
  ASSERT_TRUE(output.file);
  ASSERT_TRUE(Write(*output.file, "new image"));
  ASSERT_TRUE(output.file->Commit());
  // The other name still holding the old bytes shows Commit replaced the entry rather than writing
  // into the shared file; the identities then differ.
  EXPECT_EQ(Content(other), "precious");
  EXPECT_EQ(Content(destination), "new image");
  EXPECT_NE(m_files.IdentityOf(destination), m_files.IdentityOf(other));
  EXPECT_EQ(Seen(m_folder.Path()), (std::set<std::string>{"disc.KEB", "precious.bin"}));
}

TEST_F(WindowsOutput, RefusedWithItsReasonBeforeAnythingIsWritten)
{
  // A folder standing at one destination name, and a plain file to be used as a parent folder.
  fs::create_directories(NativePath(m_folder / "folder.KEB"));
  Put(m_folder / "file", "");
  struct Case
  {
    std::string destination;
    SystemError error;
  };
  // A folder at the name gives ERROR_FOLDER_IN_THE_WAY, a missing parent and a file used as a
  // parent both give ERROR_PATH_NOT_FOUND, and '<', which Windows names may not hold, gives
  // ERROR_INVALID_NAME.
  const Case cases[] = {
      {m_folder / "folder.KEB", Win32Error(ERROR_FOLDER_IN_THE_WAY)},
      {m_folder / "missing\\disc.KEB", Win32Error(ERROR_PATH_NOT_FOUND)},
      {m_folder / "file\\disc.KEB", Win32Error(ERROR_PATH_NOT_FOUND)},
      {m_folder / "a<b.KEB", Win32Error(ERROR_INVALID_NAME)},
  };
  const auto before = Seen(m_folder.Path());
  for (const Case& c : cases)
  {
    const Opened<OutputFile> output = m_files.CreateOutput(c.destination);
    EXPECT_FALSE(output.file) << c.destination;
    EXPECT_EQ(output.error, c.error) << c.destination;
  }
  // No refusal may leave a temporary behind.
  EXPECT_EQ(Seen(m_folder.Path()), before);
}

TEST_F(WindowsOutput, FailedCommitLeavesTheNameAsItWasAndNoTemporary)
{
  // Something that cannot be replaced took the name while the image was written.
  const std::string destination = m_folder / "disc.KEB";
  Opened<OutputFile> output = m_files.CreateOutput(destination);
  ASSERT_TRUE(output.file);
  ASSERT_TRUE(Write(*output.file, "image"));
  // A folder with an entry inside cannot be replaced by a file, so Commit must fail.
  fs::create_directories(NativePath(m_folder / "disc.KEB\\inside"));
  EXPECT_FALSE(output.file->Commit());
  EXPECT_TRUE(fs::is_directory(NativePath(destination)));
  // Only the folder remains: the failed commit removed its temporary.
  EXPECT_EQ(Seen(m_folder.Path()), std::set<std::string>{"disc.KEB"});
}

TEST_F(WindowsOutput, RelativeDestinationStaysWhereItWasAsked)
{
  // The window changes the current folder as the user browses, in the middle of a run.
  const std::string other = m_folder / "other";
  fs::create_directories(NativePath(other));
  wchar_t start[MAX_PATH];
  // A zero return means the call failed; the start folder is restored below before any expectation
  // is checked.
  ASSERT_NE(::GetCurrentDirectoryW(MAX_PATH, start), 0u);
  ASSERT_TRUE(::SetCurrentDirectoryW(SystemPath(m_folder.Path()).c_str()));
  // The relative name is resolved against the current folder at the moment CreateOutput is called.
  Opened<OutputFile> output = m_files.CreateOutput("disc.KEB");
  ASSERT_TRUE(::SetCurrentDirectoryW(SystemPath(other).c_str()));
  const bool made = output.file && Write(*output.file, "image") && output.file->Commit();
  ::SetCurrentDirectoryW(start);
  // The result is gathered first and the current folder restored before checking, so a failure
  // does not leave the process in the test folder.
  EXPECT_TRUE(made);
  EXPECT_EQ(Content(m_folder / "disc.KEB"), "image");
  // Nothing may land in the folder that was current at commit time.
  EXPECT_EQ(Seen(other), std::set<std::string>{});
}

TEST_F(WindowsOutput, ProcessEndedWhileWritingLeavesNothing)
{
  // Ended as the task manager ends a process: no destructor, no handler runs.
  const std::string destination = m_folder / "disc.KEB";
  // EXPECT_EXIT runs the block in a child process; TerminateProcess skips every destructor, and
  // exit code 7 only when the write succeeded proves a temporary with data existed when the child
  // ended.
  EXPECT_EXIT(
      {
        Opened<OutputFile> output = m_files.CreateOutput(destination);
        const bool written = output.file && Write(*output.file, "half");
        ::TerminateProcess(::GetCurrentProcess(), written ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), "");
  // With no cleanup code having run, the folder must hold no temporary.
  EXPECT_EQ(Seen(m_folder.Path()), std::set<std::string>{});
}

TEST_F(WindowsOutput, JapaneseNamesPastTheClassicLengthLimit)
{
  // Folders of 60 characters each, 300 characters below the temporary folder in all.
  std::string folder = m_folder.Path();
  for (int level = 0; level < 5; ++level)
    folder = JoinPath(folder, std::string(20 * 3, 'x').replace(0, 9, "ディスク"));
  // Checking the wide length first makes the test fail early instead of passing without reaching
  // past MAX_PATH.
  ASSERT_GT(Wide(folder).size(), std::size_t{MAX_PATH});
  ASSERT_TRUE(fs::create_directories(NativePath(folder)));
  const std::string destination = JoinPath(folder, "表示～.KEB");
  Opened<OutputFile> output = m_files.CreateOutput(destination);
  ASSERT_TRUE(output.file) << output.error;
  ASSERT_TRUE(Write(*output.file, "image"));
  ASSERT_TRUE(output.file->Commit());
  EXPECT_TRUE(m_files.Exists(destination));

  Opened<File> source = m_files.OpenRead(destination);
  ASSERT_TRUE(source.file) << source.error;
  // Five bytes, the length of "image", read back through the long path.
  EXPECT_EQ(source.file->Length(), 5);
  // The open file and the path must give the same identity.
  EXPECT_EQ(source.file->Identity(), m_files.IdentityOf(destination));
  EXPECT_TRUE(source.file->Close());
  // Only the final name: the commit left no temporary in the deep folder.
  EXPECT_EQ(Seen(folder), std::set<std::string>{"表示～.KEB"});
}

TEST(WindowsSource, ReadsAndSeeksWith64BitOffsetsAndRefusesWhatIsNoFile)
{
  TempFolder folder;
  WindowsFileSystem files;
  const std::string path = folder / "big.iso";
  {
    // Sparse past 4 GiB: the offsets need all 64 bits.
    std::ofstream(NativePath(path), std::ios::binary) << "start";
    // Extending to 5 GiB plus 3 bytes leaves everything past the five written bytes reading as
    // zeros.
    fs::resize_file(NativePath(path), (std::uintmax_t{5} << 30) + 3);
  }
  Opened<File> source = files.OpenRead(path);
  ASSERT_TRUE(source.file) << source.error;
  EXPECT_EQ(source.file->Length(), (std::int64_t{5} << 30) + 3);
  // Two bytes before the end, so the four-byte read gets only two and is not a failure.
  ASSERT_TRUE(source.file->Seek((std::int64_t{5} << 30) + 1));
  std::uint8_t tail[4] = {9, 9, 9, 9};
  const IoResult read = source.file->Read(tail);
  EXPECT_EQ(read.count, 2u);
  EXPECT_FALSE(read.failed);
  // A zero where the 9 stood shows the read filled the buffer.
  EXPECT_EQ(tail[0], 0);
  EXPECT_TRUE(source.file->Close());

  // A folder gives ERROR_FOLDER_IN_THE_WAY, a missing file ERROR_FILE_NOT_FOUND, and the NUL
  // device, which is no regular file, NOT_A_REGULAR_FILE.
  EXPECT_EQ(files.OpenRead(folder.Path()).error, Win32Error(ERROR_FOLDER_IN_THE_WAY));
  EXPECT_EQ(files.OpenRead(folder / "missing.iso").error, Win32Error(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(files.OpenRead("NUL").error, NOT_A_REGULAR_FILE);
  EXPECT_FALSE(files.Exists(folder / "missing.iso"));
  // A missing path has no identity.
  EXPECT_FALSE(files.IdentityOf(folder / "missing.iso"));
}

TEST(WindowsSource, CopiesFromThePositionsToThePositions)
{
  TempFolder folder;
  WindowsFileSystem files;
  std::string content(3 << 20, '\0');
  for (std::size_t i = 0; i < content.size(); ++i)
    content[i] = static_cast<char>((i * 131) >> 7);
  Put(folder / "source.bin", content);
  Opened<File> source = files.OpenRead(folder / "source.bin");
  ASSERT_TRUE(source.file);
  ASSERT_TRUE(source.file->Seek(1000));
  Opened<OutputFile> output = files.CreateOutput(folder / "copy.bin");
  ASSERT_TRUE(output.file);
  ASSERT_TRUE(Write(*output.file, "head"));
  std::vector<std::uint8_t> scratch(64 << 10);
  // The 4 MiB limit is more than remains after offset 1000, so the copy stops at the source's end
  // after 3 MiB minus 1000 bytes, passing through the 64 KiB scratch many times.
  const CopyResult copied = output.file->CopyFrom(*source.file, 4 << 20, scratch);
  EXPECT_EQ(copied.count, content.size() - 1000);
  EXPECT_FALSE(copied.read_failed || copied.write_failed);
  ASSERT_TRUE(output.file->Commit());
  EXPECT_TRUE(source.file->Close());
  // Comparing with == inside EXPECT_TRUE keeps a failure from printing both multi-megabyte
  // strings.
  EXPECT_TRUE(Content(folder / "copy.bin") == "head" + content.substr(1000));
}

}  // namespace
}  // namespace vavizi
