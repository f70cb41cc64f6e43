// The destination's one owner: whatever it created is ended exactly once, named only by a commit
// that succeeds and discarded otherwise, so that what stood at the name survives every other end.
#include "core/destination.h"

#include "support/fake_file_system.h"
#include "support/system_error_printing.h"

#include <gtest/gtest.h>

namespace vavizi
{
namespace
{

using testing::Bytes;
using testing::FakeFileSystem;

const std::string SOURCE = "/in/disc.iso";
const std::string PATH = "/out/disc.KEB";

struct EndCase
{
  const char* name;
  bool create;        // Create is called (and the new bytes written)
  bool commit;        // Commit is called before the owner ends
  bool commit_fails;  // the file system loses the last data at the commit
  bool named;         // the new bytes stand at the name afterwards
};

void PrintTo(const EndCase& value, std::ostream* out)
{
  *out << value.name;
}

class DestinationEnds : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(DestinationEnds, OnceAndNamedOnlyByACommit)
{
  const EndCase& c = GetParam();
  FakeFileSystem files;
  files.Add(SOURCE, Bytes(100, 1));
  const Bytes old(50, 7);
  const Bytes fresh(80, 9);
  files.Add(PATH, old);
  if (c.commit_fails)
    files.write_faults[PATH].close_fails = true;
  {
    const std::unique_ptr<File> source = files.OpenRead(SOURCE).file;
    Destination destination(files, PATH);
    if (c.create)
    {
      SystemError reason;
      ASSERT_EQ(destination.Create(*source, reason), ResultCode::Done);
      ASSERT_EQ(destination.Output().Write(fresh).count, fresh.size());
    }
    if (c.commit)
    {
      EXPECT_EQ(destination.Commit(), c.named);
    }
    (void)source->Close();
  }
  EXPECT_EQ(files.Data(PATH), c.named ? fresh : old);
  EXPECT_EQ(files.commit_count, c.named ? 1 : 0);
  EXPECT_EQ(files.outputs_pending, 0);
  EXPECT_EQ(files.unclosed_count, 0);
  EXPECT_EQ(files.double_close_count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestinationEnds,
    ::testing::Values(EndCase{"DiscardedWhenItsOwnerEnds", true, false, false, false},
                      EndCase{"NamedOnCommit", true, true, false, true},
                      EndCase{"FailedCommitKeepsWhatStoodThere", true, true, true, false},
                      EndCase{"CommitWithNothingCreatedNamesNothing", false, true, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vavizi
