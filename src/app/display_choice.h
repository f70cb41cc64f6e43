// Which display the window program opens, decided from the environment before Qt starts: Qt
// aborts without a display, and on a Wayland session a window cannot place itself, so the saved
// position would never be restored there.
#pragma once

#include <string>
#include <string_view>

namespace vavizi
{

// The variables the choice is made from; empty when unset (Qt and X treat an empty one so too).
struct DisplayEnvironment
{
  std::string qt_qpa_platform;
  std::string display;
  std::string wayland_display;
  std::string xdg_session_type;
};

enum class DisplayChoice
{
  AsGiven,    // Qt's own choice, or the user's QT_QPA_PLATFORM
  PreferX11,  // a Wayland session with XWayland: X11 first, Wayland if X11 cannot be opened
  NoDisplay,  // nothing to open a window on: say so instead of starting
};

// The platform list that PreferX11 puts into QT_QPA_PLATFORM.
inline constexpr const char* X11_FIRST_PLATFORMS = "xcb;wayland";

// The one line shown on standard error for NoDisplay, naming the program as it was started.
[[nodiscard]] std::string NoDisplayMessage(std::string_view program);

// A platform the user chose is kept; otherwise a Wayland session (WAYLAND_DISPLAY, or
// XDG_SESSION_TYPE=wayland) that also has DISPLAY prefers X11, and neither display is NoDisplay.
[[nodiscard]] DisplayChoice ChooseDisplay(const DisplayEnvironment& environment);

[[nodiscard]] DisplayEnvironment ProcessDisplayEnvironment();

}  // namespace vavizi
