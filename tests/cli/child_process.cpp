// Child processes for the end-to-end tests.
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vavizi::testing
{

// The child's limit must stay below the test timeout the build passes in, or ctest could end the
// test before Finish kills the child, and the child would outlive it.
static_assert(CHILD_TIME_LIMIT < std::chrono::seconds(VAVIZI_TEST_TIMEOUT_SECONDS),
              "a child must end before the test that runs it is ended");

namespace
{

// Runs only in the forked child, between fork and execv. It wires the standard streams, working
// folder, environment and file-size limit, then replaces itself with arguments[0]. It never
// returns: status 126 means a setup step failed and 127 that execv failed, and both reach
// ChildResult::exit_status.
[[noreturn]] void StartInChild(const std::vector<std::string>& arguments,
                               const ChildOptions& options, int out_write, int err_write,
                               const char* terminal_name)
{
  // Should the test itself be ended first, the child goes with it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // setsid comes before open, so the pseudo-terminal, opened without O_NOCTTY by a session leader
  // that has no terminal, becomes the child's controlling terminal. A typed "\x03" then reaches
  // the child's process group as SIGINT.
  if (terminal_name != nullptr)
  {
    // A session of its own, which is also a process group of its own.
    setsid();
    const int terminal = open(terminal_name, O_RDWR);
    if (terminal < 0)
    {
      _exit(126);
    }
    // Standard input and error both go to the terminal, while standard output still follows
    // options.standard_output or the out pipe, so a test can check stdout apart from what the
    // terminal showed.
    dup2(terminal, STDIN_FILENO);
    dup2(terminal, STDERR_FILENO);
    // If open returned 0, 1 or 2, that descriptor is now a standard stream and must stay open.
    if (terminal > STDERR_FILENO)
    {
      close(terminal);
    }
  }
  else
  {
    // A process group of its own, so that the test can end it with everything it started.
    setpgid(0, 0);
    // Standard input at end of file: a question the program asks gets no answer.
    const int null_input = open("/dev/null", O_RDONLY);
    dup2(null_input, STDIN_FILENO);
    dup2(err_write, STDERR_FILENO);
  }
  // With no file named, stdout goes to the pipe that Pump drains. Otherwise it goes to a file
  // created with mode 0644 and truncated, and m_result.out stays empty.
  if (options.standard_output.empty())
  {
    dup2(out_write, STDOUT_FILENO);
  }
  else
  {
    const int out = open(options.standard_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
    {
      _exit(126);
    }
    dup2(out, STDOUT_FILENO);
  }
  if (!options.working_directory.empty() && chdir(options.working_directory.c_str()) != 0)
  {
    _exit(126);
  }
  // The strings belong to options, which this process keeps unchanged until execv copies the
  // environment.
  for (const std::string& variable : options.environment)
  {
    putenv(const_cast<char*>(variable.c_str()));
  }
  // Soft and hard limits are both set, so the program cannot raise them. A write past the limit
  // fails or raises SIGXFSZ, depending on how the program handles that signal.
  if (options.file_size_limit)
  {
    const rlimit limit{*options.file_size_limit, *options.file_size_limit};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // An ignored SIGINT would survive execv; resetting it lets Ctrl-C end the program even when the
  // test process ignores SIGINT.
  signal(SIGINT, SIG_DFL);
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
  {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  // execv does no PATH search, so arguments[0] must be a path.
  execv(argv[0], argv.data());
  _exit(127);
}

}  // namespace

// m_limit is fixed at construction, so every later deadline is capped at CHILD_TIME_LIMIT from the
// start. Any failure before fork returns early with m_pid at -1, and Finish then returns the
// default result.
ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options)
    : m_limit(std::chrono::steady_clock::now() + CHILD_TIME_LIMIT)
{
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  const char* terminal_name = nullptr;
  // O_CLOEXEC keeps the test's pipe ends out of the executed program; the dup2 copies in the child
  // do not carry the flag.
  if (pipe2(out_pipe, O_CLOEXEC) != 0)
  {
    return;
  }
  if (options.terminal)
  {
    // O_NOCTTY keeps the test process from taking the terminal as its own. This one descriptor
    // both reads what the child shows and carries what Type writes.
    m_err = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_err < 0 || grantpt(m_err) != 0 || unlockpt(m_err) != 0)
    {
      return;
    }
    terminal_name = ptsname(m_err);
  }
  else
  {
    if (pipe2(err_pipe, O_CLOEXEC) != 0)
    {
      return;
    }
    m_err = err_pipe[0];
  }
  m_pid = fork();
  if (m_pid == 0)
  {
    StartInChild(arguments, options, out_pipe[1], err_pipe[1], terminal_name);
  }
  // With a terminal, the child's setsid already made its own group, and setpgid is refused for a
  // session leader.
  if (m_pid > 0 && !options.terminal)
  {
    // Also here, so that the group exists whichever side runs first.
    setpgid(m_pid, m_pid);
  }
  // Closing the write ends here lets reads see end of file once the child and everything it
  // started have closed theirs.
  m_out = out_pipe[0];
  close(out_pipe[1]);
  if (err_pipe[1] >= 0)
  {
    close(err_pipe[1]);
  }
}

// Covers a child that Finish never reaped; Finish sets m_pid to -1, so this is skipped after it.
ChildProcess::~ChildProcess()
{
  if (m_pid > 0)
  {
    KillAll();
    waitpid(m_pid, nullptr, 0);
  }
  for (const int fd : {m_out, m_err})
  {
    if (fd >= 0)
    {
      close(fd);
    }
  }
}

// Each readable stream gets at most one 4096-byte read per call. A poll timeout or interruption
// returns true, meaning the streams may still deliver.
bool ChildProcess::Pump(std::chrono::milliseconds wait)
{
  pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
  if (m_out < 0 && m_err < 0)
  {
    return false;
  }
  // poll ignores entries with a negative descriptor, so a stream already closed just stays quiet.
  if (poll(fds, 2, static_cast<int>(wait.count())) <= 0)
  {
    return true;
  }
  int* const descriptors[2] = {&m_out, &m_err};
  std::string* const texts[2] = {&m_result.out, &m_result.err};
  for (int i = 0; i < 2; ++i)
  {
    if (*descriptors[i] < 0 || fds[i].revents == 0)
    {
      continue;
    }
    char buffer[4096];
    const ssize_t count = read(*descriptors[i], buffer, sizeof buffer);
    if (count > 0)
    {
      texts[i]->append(buffer, static_cast<std::size_t>(count));
    }
    else if (count == 0 || errno != EINTR)
    {
      // The terminal's master side reports EIO once the child has closed its side.
      close(*descriptors[i]);
      *descriptors[i] = -1;
    }
  }
  return m_out >= 0 || m_err >= 0;
}

// If Finish(1s) is called 10 s after the start, min(now + 1 s, start + 40 s) gives now + 1 s.
std::chrono::steady_clock::time_point ChildProcess::DeadlineIn(std::chrono::seconds timeout) const
{
  return std::min(std::chrono::steady_clock::now() + timeout, m_limit);
}

// The negative pid signals the whole group; the second kill reaches the child even if it is not in
// that group.
void ChildProcess::KillAll()
{
  if (m_pid > 0)
  {
    kill(-m_pid, SIGKILL);
    kill(m_pid, SIGKILL);
  }
}

// The text is checked once more after the loop ends, so output that arrived in the last read still
// counts.
bool ChildProcess::WaitForTerminalText(std::string_view text, std::chrono::seconds timeout)
{
  const auto deadline = DeadlineIn(timeout);
  while (m_result.err.find(text) == std::string::npos)
  {
    if (std::chrono::steady_clock::now() > deadline || !Pump(std::chrono::milliseconds(50)))
    {
      return m_result.err.find(text) != std::string::npos;
    }
  }
  return true;
}

// Bytes written to the master side are input to the child's terminal, where "\x03" becomes SIGINT
// for the foreground group. A short write is not retried.
void ChildProcess::Type(std::string_view text)
{
  if (m_err >= 0)
  {
    (void)!write(m_err, text.data(), text.size());
  }
}

// WNOWAIT leaves the child waitable, so Finish still gets its status; si_pid stays 0 when nothing
// has ended yet.
bool ChildProcess::HasEnded() const
{
  siginfo_t info{};
  return m_pid > 0 &&
         waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == m_pid;
}

void ChildProcess::Signal(int signal_number)
{
  if (m_pid > 0)
  {
    kill(m_pid, signal_number);
  }
}

ChildResult ChildProcess::Finish(std::chrono::seconds timeout)
{
  if (m_pid <= 0)
  {
    return m_result;
  }
  const auto deadline = DeadlineIn(timeout);
  int status = 0;
  pid_t ended = 0;
  while (ended == 0)
  {
    // Its output is read to the end first; a child that has closed both streams is waited on.
    if (!Pump(std::chrono::milliseconds(100)))
    {
      ended = waitpid(m_pid, &status, WNOHANG);
      if (ended == 0)
      {
        // The streams are closed but the child has not exited yet, so this 20 ms pause keeps the
        // loop from spinning.
        poll(nullptr, 0, 20);
      }
    }
    if (ended == 0 && std::chrono::steady_clock::now() > deadline)
    {
      // SIGKILL cannot be caught, so the blocking waitpid that follows returns.
      KillAll();
      m_result.timed_out = true;
      m_result.err += "\n[killed by the test: still running after its time limit]\n";
      ended = waitpid(m_pid, &status, 0);
    }
  }
  // If waitpid failed, ended is -1 and the result keeps exit_status -1 and signal 0.
  if (ended == m_pid)
  {
    if (WIFEXITED(status))
    {
      m_result.exit_status = WEXITSTATUS(status);
    }
    else if (WIFSIGNALED(status))
    {
      m_result.signal = WTERMSIG(status);
    }
  }
  // A second Finish returns the same result, and the destructor neither kills nor waits again.
  m_pid = -1;
  return m_result;
}

ChildResult RunChild(const std::vector<std::string>& arguments, const ChildOptions& options,
                     std::chrono::seconds timeout)
{
  ChildProcess child(arguments, options);
  return child.Finish(timeout);
}

}  // namespace vavizi::testing
