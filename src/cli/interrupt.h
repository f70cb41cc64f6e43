// Ctrl-C as the abort button: its handler only raises a flag, which the terminal front reads where
// the window would process its pending events. A second Ctrl-C ends the program at once. The
// handler is a signal handler on POSIX (interrupt.cpp) and a console control handler on Windows
// (windows_interrupt.cpp).
#pragma once

namespace vavizi::cli
{

// Installs the handler. On POSIX it is installed without SA_RESTART, so that a blocking read of a
// terminal answer returns early.
void InstallInterruptHandler();

// True once Ctrl-C has been pressed.
[[nodiscard]] bool InterruptRequested();

// Ends the process as Ctrl-C ends a program that does not catch it (by SIGINT; on Windows with
// the status STATUS_CONTROL_C_EXIT), so that a shell running it in a loop stops too. Returns only
// if SIGINT is blocked.
void EndByInterrupt();

// A descriptor that becomes readable at Ctrl-C, for waits that must not miss a signal arriving
// just before they block; -1 before the handler is installed, and on Windows, where a console read
// returns by itself at Ctrl-C.
[[nodiscard]] int InterruptDescriptor();

}  // namespace vavizi::cli
