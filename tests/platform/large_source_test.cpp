// Sources at the top of what the 32-bit sizes and positions of the KEB format hold: sparse files
// just under 2 GiB, read through the system's file system, are converted whole in both directions.
// What a run writes is counted and its first bytes kept, not stored.
#include "core/conversion.h"
#include "platform/system_cp932.h"
#include "platform/system_file_system.h"
#include "support/fake_clock.h"
#include "support/fake_front.h"
#include "support/image_builder.h"
#include "support/keb_header_bytes.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>

namespace vavizi
{
namespace
{

using testing::Bytes;

constexpr std::int64_t JUST_UNDER_2_GIB = (std::int64_t{1} << 31) - 1;

// An output that keeps the first bytes written to it and the length it reached.
class CountedOutput final : public OutputFile
{
public:
  CountedOutput(Bytes& head, std::int64_t& length) : m_head(head), m_length(length) {}

  IoResult Read(std::span<std::uint8_t>) override { return {}; }
  IoResult Write(std::span<const std::uint8_t> data) override
  {
    const auto at = static_cast<std::size_t>(m_position);
    if (at < m_head.size())
    {
      const std::size_t kept = std::min(data.size(), m_head.size() - at);
      std::copy_n(data.begin(), kept, m_head.begin() + static_cast<std::ptrdiff_t>(at));
    }
    m_position += static_cast<std::int64_t>(data.size());
    m_length = std::max(m_length, m_position);
    return {data.size(), false};
  }
  bool Seek(std::int64_t offset) override
  {
    m_position = offset;
    return true;
  }
  std::int64_t Length() override { return m_length; }
  std::optional<FileIdentity> Identity() override { return std::nullopt; }
  bool Close() override { return true; }
  bool Commit() override { return true; }

private:
  Bytes& m_head;
  std::int64_t& m_length;
  std::int64_t m_position = 0;
};

// The system's file system for reading; its outputs are counted.
class CountingFileSystem final : public FileSystem
{
public:
  Opened<File> OpenRead(const std::string& path) override { return m_files->OpenRead(path); }
  Opened<OutputFile> CreateOutput(const std::string&) override
  {
    head.assign(HEAD_SIZE, 0xEE);
    length = 0;
    return {std::make_unique<CountedOutput>(head, length), {}};
  }
  bool Exists(const std::string& path) override { return m_files->Exists(path); }
  std::optional<FileIdentity> IdentityOf(const std::string& path) override
  {
    return m_files->IdentityOf(path);
  }

  static constexpr std::size_t HEAD_SIZE = 64 * 1024;
  Bytes head;
  std::int64_t length = 0;

private:
  std::unique_ptr<FileSystem> m_files = MakeSystemFileSystem();
};

struct LargeCase
{
  const char* name;
  const char* source;  // its name: the extension gives the direction
  Bytes start;         // what the sparse file begins with
  std::int64_t image_length;
  Bytes image_start;  // what the image must begin with, up to CountingFileSystem::HEAD_SIZE
  std::string last_percent;
};

void PrintTo(const LargeCase& value, std::ostream* out)
{
  *out << value.name;
}

Bytes Joined(Bytes first, const Bytes& second)
{
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Bytes Head(const Bytes& bytes)
{
  Bytes head(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                bytes.size(), CountingFileSystem::HEAD_SIZE)));
  head.resize(CountingFileSystem::HEAD_SIZE, 0);
  return head;
}

std::vector<LargeCase> LargeCases()
{
  const Bytes iso = testing::MakeIsoData(20);
  const Bytes data = testing::Pattern(8 * 2048, 3);
  const Bytes iso_data(iso.begin() + 32768, iso.end());
  return {
      // 0x7FFFFFFF bytes: the image size is the length, its 1,048,559 whole sectors from 16 on
      // are stored; the last 2,047 bytes are no whole sector, so the run ends just short of the
      // image size, at 99 %.
      {"IsoToKeb", "big.iso", iso, 512 + (JUST_UNDER_2_GIB / 2048 - 16) * 2048,
       Head(Joined(testing::KebHeaderBytes(keb::Form::Plain, 0x7FFF'FFFF,
                                           testing::DEFAULT_DESCRIPTION_CP932),
                   iso_data)),
       "( 99%)"},
      // The data behind the header fills 1,048,576 blocks, the last padded: past 2 GiB.
      {"KebToIso", "big.keb", testing::MakeKebImage(data), 32768 + (std::int64_t{1} << 31),
       Head(Joined(Bytes(32768, 0), data)), "(100%)"},
  };
}

class LargeSource : public ::testing::TestWithParam<LargeCase>
{
};

TEST_P(LargeSource, JustUnder2GiBIsConvertedWhole)
{
  const LargeCase& large = GetParam();
  test::TempFolder folder;
  const std::string source = folder / large.source;
  {
    std::ofstream out(source, std::ios::binary);
    out.write(reinterpret_cast<const char*>(large.start.data()),
              static_cast<std::streamsize>(large.start.size()));
  }
  std::filesystem::resize_file(source, static_cast<std::uintmax_t>(JUST_UNDER_2_GIB));

  ProgramState state;
  state.destination_free_space = 1'000'000'000;
  testing::FakeFront front;
  front.answers[Question::Start] = true;
  CountingFileSystem files;
  testing::FakeClock clock;
  SystemCp932 cp932;
  ConversionContext context{state, front, files, clock, cp932};
  const ConversionOutcome outcome = ConversionCommand(context, {source, folder.Path()});

  EXPECT_EQ(outcome.result, ResultCode::Done) << outcome.message;
  EXPECT_EQ(files.length, large.image_length);
  EXPECT_TRUE(files.head == large.image_start);
  ASSERT_FALSE(front.percent_texts.empty());
  EXPECT_EQ(front.percent_texts.back(), large.last_percent);
}

INSTANTIATE_TEST_SUITE_P(Sparse, LargeSource, ::testing::ValuesIn(LargeCases()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vavizi
