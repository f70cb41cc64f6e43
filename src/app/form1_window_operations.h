// The main window as the conversion's front: the message, percentage, bar and remaining-time
// panels, the title, the locking of the window for a run, the question boxes and the description
// dialog, all carried out on the main window's controls, and the run's progress where the desktop
// shows the program (task_progress.h). It also fills the file information panels.
#pragma once

#include "task_progress.h"

#include "core/conversion_front.h"
#include "core/file_selection.h"

#include <chrono>

class TForm1;

namespace vavizi
{

class Panel;

class Form1WindowOperations final : public ConversionFront, public FileInformationPanels
{
public:
  // `task_progress` shows the run's progress beside the window; both must outlive this.
  Form1WindowOperations(TForm1& form, TaskProgress& task_progress)
      : m_form(form), m_task_progress(task_progress)
  {
  }
  ~Form1WindowOperations() override;

  void ShowMessage(const std::string& text, bool at_once) override;
  void ShowTitle(const std::string& title) override;
  void ShowPercent(int percent, const std::string& text) override;
  void ShowRemaining(const std::string& text) override;
  void RunStarted() override;
  void RunEnded() override;
  bool AbortRequested() override;
  void ProcessEvents() override;
  bool Ask(Question question) override;
  std::optional<std::string> AskDescription() override;

  void SetText(InfoPanel panel, const std::string& text) override;

private:
  void SetBusyCursor(bool busy);

  TForm1& m_form;
  bool m_busy = false;
  // Shows the bar's percentage while a run copies, and nothing otherwise.
  TaskProgress& m_task_progress;
  bool m_running = false;
  int m_percent = 0;
  std::chrono::steady_clock::time_point m_events_processed{};
};

}  // namespace vavizi
