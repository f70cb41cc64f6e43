// The display choice as a function of four variables, and those variables read from the process.
#include "display_choice.h"

#include <cstdlib>

namespace vavizi
{

namespace
{

// An unset variable and one set to nothing both come back empty, so ChooseDisplay treats them
// alike.
std::string Variable(const char* name)
{
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment)
{
  // A platform the user named wins even when no display variable is set, leaving Qt to judge it.
  if (!environment.qt_qpa_platform.empty())
    return DisplayChoice::AsGiven;
  if (environment.display.empty() && environment.wayland_display.empty())
    return DisplayChoice::NoDisplay;
  const bool wayland_session =
      !environment.wayland_display.empty() || environment.xdg_session_type == "wayland";
  // For example WAYLAND_DISPLAY=wayland-0 with DISPLAY=:0 gives PreferX11; the same without
  // DISPLAY gives AsGiven, as there is no X display to prefer.
  if (wayland_session && !environment.display.empty())
    return DisplayChoice::PreferX11;
  return DisplayChoice::AsGiven;
}

std::string NoDisplayMessage(std::string_view program)
{
  // An empty program name falls back to vavizi.
  return "vavizi: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
         "without a desktop, run it under Xvfb: xvfb-run " +
         std::string(program.empty() ? "vavizi" : program) + "\n";
}

DisplayEnvironment ProcessDisplayEnvironment()
{
  return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
          Variable("XDG_SESSION_TYPE")};
}

}  // namespace vavizi
