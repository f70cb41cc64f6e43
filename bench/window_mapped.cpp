// Starts a program and prints the seconds from its start until it maps its first top-level window
// on the X display, which is when a person sees the window; then ends it. The program is timed as
// it is, with no change or hook inside it.
//
//   window_mapped PROGRAM [ARGUMENT...]
//
// It watches the root window for maps of its children (no window manager runs under Xvfb, so a
// top-level window is a child of the root), so it must be started on a display where nothing else
// maps windows meanwhile.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace
{

using SteadyClock = std::chrono::steady_clock;

// How long the program may take before the run counts as failed.
constexpr int LIMIT_MS = 120'000;

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 2)
  {
    std::fprintf(stderr, "usage: window_mapped PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0)
  {
    std::fprintf(stderr, "window_mapped: cannot open the display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_void_cookie_t cookie =
      xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
  if (xcb_generic_error_t* error = xcb_request_check(connection, cookie))
  {
    std::fprintf(stderr, "window_mapped: cannot watch the root window\n");
    std::free(error);
    return 2;
  }

  const SteadyClock::time_point start = SteadyClock::now();
  const pid_t child = ::fork();
  if (child == 0)
  {
    ::execvp(argv[1], argv + 1);
    std::perror("window_mapped: exec");
    ::_exit(127);
  }

  int status = 1;
  pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
  for (;;)
  {
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (event == nullptr)
    {
      const auto waited =
          std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
      int child_status = 0;
      if (::waitpid(child, &child_status, WNOHANG) == child)
      {
        std::fprintf(stderr, "window_mapped: the program ended before it showed a window\n");
        return 1;
      }
      if (waited.count() > LIMIT_MS || xcb_connection_has_error(connection) != 0)
      {
        std::fprintf(stderr, "window_mapped: no window after %d ms\n", LIMIT_MS);
        break;
      }
      // Short polls, so that a program that ends early is noticed.
      static_cast<void>(::poll(&watched, 1, 50));
      continue;
    }
    const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                        reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect == 0;
    std::free(event);
    if (mapped)
    {
      std::printf("%.3f\n", std::chrono::duration<double>(SteadyClock::now() - start).count());
      status = 0;
      break;
    }
  }
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  xcb_disconnect(connection);
  return status;
}
