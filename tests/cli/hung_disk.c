/* A disk that stops answering, for the test of the second Ctrl-C: loaded into vavizi-cli with
 * LD_PRELOAD, it makes every write to a regular file wait for ever, as a write to a dead network
 * share or a failing drive does, after saying so once on standard error. Signals are still handled
 * while it waits. Written in C so that it stands in for the C library's own functions. */
#define _GNU_SOURCE
#include <stddef.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static const char STOPPED[] = "hung disk: writes to files no longer return\n";

static int IsRegularFile(int descriptor)
{
  struct stat info;
  return fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
}

static void WaitForEver(void)
{
  (void)!syscall(SYS_write, STDERR_FILENO, STOPPED, sizeof STOPPED - 1);
  for (;;)
    pause();
}

ssize_t write(int descriptor, const void* data, size_t size)
{
  if (IsRegularFile(descriptor))
    WaitForEver();
  return (ssize_t)syscall(SYS_write, descriptor, data, size);
}

ssize_t writev(int descriptor, const struct iovec* parts, int count)
{
  if (IsRegularFile(descriptor))
    WaitForEver();
  return (ssize_t)syscall(SYS_writev, descriptor, parts, count);
}

ssize_t copy_file_range(int from, off_t* from_offset, int to, off_t* to_offset, size_t size,
                        unsigned int flags)
{
  if (IsRegularFile(to))
    WaitForEver();
  return (ssize_t)syscall(SYS_copy_file_range, from, from_offset, to, to_offset, size, flags);
}
