// The end-to-end tests' own child processes: one that hangs is ended by the test, with what it
// started, and reaped, instead of outliving a test that ctest ends at its time limit.
#include "child_process.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>

namespace vavizi::testing
{
namespace
{

// Whether `pid` still runs: a process reaped or waiting to be reaped by whoever inherited it does
// not.
bool Runs(pid_t pid)
{
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string fields;
  std::getline(stat, fields);
  const std::size_t state = fields.rfind(')');
  return state != std::string::npos && state + 2 < fields.size() && fields[state + 2] != 'Z';
}

TEST(ChildProcess, HungChildIsKilledWithWhatItStartedAndReaped)
{
  ChildProcess child({"/bin/sh", "-c", "sleep 300 & echo $!; wait"}, {});
  const pid_t shell = child.Pid();
  const ChildResult run = child.Finish(std::chrono::seconds(1));

  EXPECT_TRUE(run.timed_out);
  EXPECT_EQ(run.signal, SIGKILL);
  EXPECT_NE(run.err.find("killed by the test"), std::string::npos) << run.err;
  EXPECT_FALSE(Runs(shell)) << "the child is reaped";
  ASSERT_FALSE(run.out.empty());
  const pid_t sleeper = std::stoi(run.out);
  // Its own child was killed with it; whoever inherited it reaps it in a moment.
  for (int wait = 0; wait < 100 && Runs(sleeper); ++wait)
    poll(nullptr, 0, 20);
  EXPECT_FALSE(Runs(sleeper)) << "the child's own child " << sleeper << " still runs";
}

}  // namespace
}  // namespace vavizi::testing
