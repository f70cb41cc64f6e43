// The run's progress where the desktop shows the program among its running programs: the launcher
// icon on a Linux desktop (launcher_entry.h), the task bar button on Windows
// (windows_taskbar_progress.h). The main window drives it; each system has its own.
#pragma once

#include <memory>

class QWidget;

namespace vavizi
{

class TaskProgress
{
public:
  virtual ~TaskProgress() = default;

  // Shows `percent` (0 to 100) as the run's progress.
  virtual void Show(int percent) = 0;
  // Takes the progress away, at the end of a run however it ended.
  virtual void Clear() = 0;
};

// The system's own for `window`, the program's main window, which must outlive it.
[[nodiscard]] std::unique_ptr<TaskProgress> MakeTaskProgress(QWidget& window);

}  // namespace vavizi
