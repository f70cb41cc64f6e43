// What the window program arranges with its system: the display, before the application object
// exists, and then how the process meets its end. One implementation per system.
#pragma once

namespace vavizi
{

// Before the application object exists. On Linux applies ChooseDisplay (display_choice.h): puts
// X11_FIRST_PLATFORMS into QT_QPA_PLATFORM, or writes NoDisplayMessage(program) to standard error
// and returns false. Windows always has its desktop: true.
[[nodiscard]] bool PrepareDisplay(const char* program);

// After the application object exists: an image being written when the process is ended leaves
// nothing behind, and on Windows an empty drive never raises a system dialog box.
void PrepareProcess();

}  // namespace vavizi
