// The program's three windows as the program makes them: the main window first, then the version
// dialog and the description dialog, both centring themselves over it. The entry point, the
// window tests and the window benchmark all create and destroy them here, so that a test runs the
// windows the program runs.
#pragma once

#include "Unit1.h"

namespace vavizi
{

// Creates Form1 over `services`, AboutBox and Form3, gives the main window its title and shows it.
// PrepareApplication must have run.
void CreateWindows(const TForm1::Services& services = {});

// Deletes the windows CreateWindows made, dialogs first, and leaves the three pointers null.
void DestroyWindows();

}  // namespace vavizi
