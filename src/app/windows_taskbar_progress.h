// The run's progress on the program's task bar button, as Windows 7 and later draw it: a bar across
// the button (ITaskbarList3). The task bar's object is made at the first run, through COM; where
// there is none (an older system, a shell without a task bar) nothing is shown and nothing fails.
#pragma once

#include "task_progress.h"

#include <windows.h>

#include <functional>
#include <shobjidl.h>

namespace vavizi
{

class TaskbarProgress final : public TaskProgress
{
public:
  // The task bar's object with a reference for the caller, or null; the default makes the
  // system's.
  using Connect = std::function<ITaskbarList3*()>;

  // `window` gives the button's window, read at every call (a window may get a new handle).
  explicit TaskbarProgress(std::function<HWND()> window, Connect connect = {});
  ~TaskbarProgress() override;
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  // The bar shows `percent`; the task bar hears of it only when what it shows changes.
  void Show(int percent) override;
  // The button back to its plain look, if the bar is shown.
  void Clear() override;

private:
  [[nodiscard]] bool Connected();
  ITaskbarList3* ConnectToSystem();

  std::function<HWND()> m_window;
  Connect m_connect;
  ITaskbarList3* m_taskbar = nullptr;
  bool m_tried = false;
  bool m_initialised_com = false;
  bool m_visible = false;
  int m_percent = -1;
};

}  // namespace vavizi
