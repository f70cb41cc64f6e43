// The main window's task bar button shows the run's progress.
#include "task_progress.h"
#include "windows_taskbar_progress.h"

#include <QWidget>

namespace vavizi
{

std::unique_ptr<TaskProgress> MakeTaskProgress(QWidget& window)
{
  return std::make_unique<TaskbarProgress>([&window]
                                           { return reinterpret_cast<HWND>(window.winId()); });
}

}  // namespace vavizi
