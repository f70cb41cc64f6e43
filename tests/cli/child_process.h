// Runs a program as a child for the end-to-end tests: its standard output and error captured, in a
// folder of the test's choosing, with an optional file-size limit, and optionally with standard
// input and error on a pseudo-terminal that the test reads and types into. A child that hangs is
// killed by the test, with every process it started, before the test's own time limit runs out:
// a test killed by ctest would leave its children running.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace vavizi::testing
{

// How long a child may run, from its start: well within a test's 60 s, so that the test ends a
// hung child itself, reports it, and still has time for its own checks.
inline constexpr std::chrono::seconds CHILD_TIME_LIMIT{40};

struct ChildOptions
{
  std::string working_directory;
  std::vector<std::string> environment;          // "NAME=value" added to the test's own
  std::optional<std::uint64_t> file_size_limit;  // RLIMIT_FSIZE in bytes
  bool terminal = false;  // stdin and stderr on a pseudo-terminal instead of /dev/null and a pipe
  std::string standard_output;  // a file to write standard output to instead of the captured pipe
};

struct ChildResult
{
  int exit_status = -1;    // -1 when ended by a signal
  int signal = 0;          // the signal that ended it, 0 when it exited
  bool timed_out = false;  // killed by the test at its time limit
  std::string out;         // standard output
  std::string err;         // standard error, or everything the terminal showed
};

class ChildProcess
{
public:
  ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads the terminal until `text` has appeared in it; false after `timeout`, at the child's time
  // limit or at its end.
  [[nodiscard]] bool WaitForTerminalText(std::string_view text, std::chrono::seconds timeout);
  // Types `text` on the terminal.
  void Type(std::string_view text);
  void Signal(int signal_number);
  [[nodiscard]] pid_t Pid() const { return m_pid; }
  // True once the child has ended; Finish still collects how.
  [[nodiscard]] bool HasEnded() const;
  // Reads what is left and waits for the end. After `timeout`, or at the child's time limit if
  // that comes first, the child and the processes it started are killed, and reaped.
  [[nodiscard]] ChildResult Finish(std::chrono::seconds timeout = CHILD_TIME_LIMIT);

private:
  // Moves what is readable now into the captured texts; waits up to `wait` for it. False once
  // every stream has ended.
  bool Pump(std::chrono::milliseconds wait);
  // The earlier of `timeout` from now and the child's time limit.
  [[nodiscard]] std::chrono::steady_clock::time_point DeadlineIn(
      std::chrono::seconds timeout) const;
  // Kills the child's process group: the child and whatever it started.
  void KillAll();

  pid_t m_pid = -1;
  std::chrono::steady_clock::time_point m_limit;
  int m_out = -1;
  int m_err = -1;  // pipe, or the terminal's master side
  ChildResult m_result;
};

// Runs to the end, or until killed after `timeout`, and returns what it did.
[[nodiscard]] ChildResult RunChild(const std::vector<std::string>& arguments,
                                   const ChildOptions& options = {},
                                   std::chrono::seconds timeout = CHILD_TIME_LIMIT);

}  // namespace vavizi::testing
