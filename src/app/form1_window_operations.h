// The main window as the conversion's front: the message, percentage, bar and remaining-time
// panels, the title, the locking of the window for a run, the question boxes and the description
// dialog, all carried out on the main window's controls. It also fills the file information panels.
#pragma once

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
  explicit Form1WindowOperations(TForm1& form) : m_form(form) {}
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
  std::chrono::steady_clock::time_point m_events_processed{};
};

}  // namespace vavizi
