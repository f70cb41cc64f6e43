// The application title in the main window's title bar: the program's name, followed while a run
// goes by the progress that task bars and window lists should show.
#pragma once

#include <QString>

#include <string>

namespace vavizi
{

// "VAVIZI" for the application title "VAVIZI"; "VAVIZI — " followed by it for any other.
[[nodiscard]] QString MainWindowCaption(const std::string& application_title);

}  // namespace vavizi
