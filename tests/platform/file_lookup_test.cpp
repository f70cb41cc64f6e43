// The look-up of one file on real files in a temporary folder: whole 64-bit sizes (sparse files
// past 4 GiB), local times packed in FAT form under a TZ the tests set, and what is not a file.
#include "platform/file_lookup.h"

#include "support/system_error_printing.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vavizi
{
namespace
{

// Years since 1980 go from bit 9, the month from bit 5 and the day in the low five bits, so
// 2000-03-05 packs as (20 << 9) | (3 << 5) | 5.
constexpr std::uint16_t FatDate(int year, int month, int day)
{
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

// The hour goes from bit 11, the minute from bit 5 and half the seconds in the low five bits, so 9
// seconds packs as 4 and reads back as 8.
constexpr std::uint16_t FatTime(int hour, int minute, int second)
{
  return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

bool SetModificationTime(const std::string& path, std::time_t seconds)
{
  // Access and modification times get the same value, and flag 0 makes utimensat follow a link to
  // its target.
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// Sets TZ for one test and puts the old value back.
class ZoneFixture : public testing::Test
{
protected:
  // Only the variable: the look-up itself must notice the change.
  void SetZone(const char* zone) { ::setenv("TZ", zone, 1); }
  void TearDown() override
  {
    // TZ is unset again if it was unset before the test, and tzset makes the C library take up the
    // restored value.
    if (m_old_zone)
    {
      ::setenv("TZ", m_old_zone->c_str(), 1);
    }
    else
    {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

  test::TempFolder m_folder;

private:
  // Read when the fixture is built, before any SetZone call.
  std::optional<std::string> m_old_zone =
      std::getenv("TZ") != nullptr ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

class FileLookUpSize : public ZoneFixture, public testing::WithParamInterface<long long>
{
};

TEST_P(FileLookUpSize, KeepsTheWhole64BitSize)
{
  // The sizes sit on either side of 2^31 and 2^32 and need sparse files; an empty path means the
  // system would not make one.
  const std::string path = m_folder.MakeFile("disc.iso", GetParam());
  ASSERT_FALSE(path.empty()) << "cannot make a sparse file of " << GetParam() << " bytes";
  const std::optional<FileRecord> record = LookUpFile(path);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name, "disc.iso");
  EXPECT_EQ(record->size, static_cast<std::uint64_t>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(FileLookUp, FileLookUpSize,
                         testing::Values(0LL, 1234567LL, 2147484800LL, 4294964960LL, 4294967296LL,
                                         5000000000LL));

struct TimeCase
{
  const char* name;
  const char* zone;
  std::time_t seconds;
  std::uint16_t date;
  std::uint16_t time;
};

// Lets test output show a case by its name instead of its raw fields.
void PrintTo(const TimeCase& value, std::ostream* out)
{
  *out << value.name;
}

class FileLookUpTime : public ZoneFixture, public testing::WithParamInterface<TimeCase>
{
};

TEST_P(FileLookUpTime, PacksTheLocalModificationTime)
{
  const TimeCase& param = GetParam();
  SetZone(param.zone);
  const std::string path = m_folder.MakeFile("a.keb");
  ASSERT_TRUE(SetModificationTime(path, param.seconds));
  const std::optional<FileRecord> record = LookUpFile(path);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->date, param.date);
  EXPECT_EQ(record->time, param.time);
}

// POSIX TZ strings count west of UTC as positive, so JST-9 is nine hours ahead and EST5 five hours
// behind. 952214700 is 00:05:00 UTC on 2000-03-05, which is 19:05 the evening before in EST5.
// 315500400 is the first second of 1980 in JST-9, and 4354786799 is the last second of 2107 there.
const TimeCase TIME_CASES[] = {
    // 2000-03-05 05:07:09 UTC
    {"OddSecondGoesDown", "JST-9", 952232829, FatDate(2000, 3, 5), FatTime(14, 7, 8)},
    {"SameInstantInUtc", "UTC0", 952232829, FatDate(2000, 3, 5), FatTime(5, 7, 8)},
    {"WestOfUtcIsTheDayBefore", "EST5", 952214700, FatDate(2000, 3, 4), FatTime(19, 5, 0)},
    {"MorningHour", "JST-9", 952214700, FatDate(2000, 3, 5), FatTime(9, 5, 0)},
    {"FirstSecondOf1980", "JST-9", 315500400, FatDate(1980, 1, 1), FatTime(0, 0, 0)},
    {"Before1980Clamped", "JST-9", 86400, FatDate(1980, 1, 1), FatTime(0, 0, 0)},
    {"BeforeTheEpochClamped", "UTC0", -86400, FatDate(1980, 1, 1), FatTime(0, 0, 0)},
    {"LastSecondOf2107", "JST-9", 4354786799, FatDate(2107, 12, 31), FatTime(23, 59, 58)},
    {"After2107Clamped", "UTC0", 7258118400, FatDate(2107, 12, 31), FatTime(23, 59, 58)},
};

INSTANTIATE_TEST_SUITE_P(FileLookUp, FileLookUpTime, testing::ValuesIn(TIME_CASES),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ZoneFixture, LookUpFollowsAChangeOfZoneWhileRunning)
{
  const std::string path = m_folder.MakeFile("b.img");
  ASSERT_TRUE(SetModificationTime(path, 952232829));
  SetZone("UTC0");
  // The same instant reads 05:07:08 under UTC0 and 14:07:08 under JST-9, with no tzset in the test
  // itself.
  EXPECT_EQ(LookUpFile(path)->time, FatTime(5, 7, 8));
  SetZone("JST-9");
  EXPECT_EQ(LookUpFile(path)->time, FatTime(14, 7, 8));
}

// Anything but a regular file gives no record and says which it was: something else standing
// there, or the system's reason that nothing does.
TEST_F(ZoneFixture, FindsOnlyRegularFilesAndSaysWhyNot)
{
  const std::string folder = m_folder.MakeFolder("folder.iso");
  ASSERT_EQ(::symlink("nowhere.iso", (m_folder / "dangling.iso").c_str()), 0);
  ASSERT_EQ(::mkfifo((m_folder / "pipe.iso").c_str(), 0600), 0);
  // A folder, with or without a trailing slash, and a FIFO exist but are not regular files. A
  // missing name, an empty path and a dangling link give ENOENT, the last because the link is
  // followed.
  const std::pair<std::string, SystemError> cases[] = {
      {folder, NOT_A_REGULAR_FILE},
      {folder + "/", NOT_A_REGULAR_FILE},
      {m_folder / "pipe.iso", NOT_A_REGULAR_FILE},
      {m_folder / "missing.iso", ErrnoError(ENOENT)},
      {"", ErrnoError(ENOENT)},
      {m_folder / "dangling.iso", ErrnoError(ENOENT)},
  };
  for (const auto& [path, reason] : cases)
  {
    SystemError error;
    EXPECT_FALSE(LookUpFile(path, &error)) << path;
    EXPECT_EQ(error, reason) << path;
  }
}

TEST_F(ZoneFixture, FollowsALinkToAFileAndNamesTheLink)
{
  m_folder.MakeFile("target.bin", 2048);
  ASSERT_EQ(::symlink("target.bin", (m_folder / "link.iso").c_str()), 0);
  // The size, 2048, comes from the target, while the name stays the link's own.
  const std::optional<FileRecord> record = LookUpFile(m_folder / "link.iso");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name, "link.iso");
  EXPECT_EQ(record->size, 2048U);
}

TEST_F(ZoneFixture, KeepsNameBytesThatAreNotUtf8)
{
  const std::string name = "\x83\x65\x83\x58\x83\x67.iso";  // "テスト.iso" in CP932
  ASSERT_FALSE(m_folder.MakeFile(name, 10).empty());
  const std::optional<FileRecord> record = LookUpFile(m_folder / name);
  ASSERT_TRUE(record);
  // The name comes back as the same bytes, not converted to UTF-8.
  EXPECT_EQ(record->name, name);
}

}  // namespace
}  // namespace vavizi
