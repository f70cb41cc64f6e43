// The terminal front of the conversion command: vavizi-cli's conversion front. The percentage, bar
// and remaining time become one line on stderr redrawn in place, questions are answered from the
// command line or on the terminal, the description is the -m text, and Ctrl-C stops the run.
#pragma once

#include "cli/cli_arguments.h"
#include "core/conversion_front.h"

#include <string>

namespace vavizi::cli
{

struct TerminalSettings
{
  Answer raw_answer = Answer::Ask;
  Answer other_answers = Answer::Ask;
  std::string description;     // UTF-8, as the description dialog's edit box would hold it
  bool show_progress = false;  // draw the progress line on stderr
  bool can_ask = false;        // stdin is a terminal: unanswered questions are asked there
  bool quiet = false;  // no notes on stderr about questions answered No for lack of a terminal
};

class TerminalFront final : public ConversionFront
{
public:
  explicit TerminalFront(TerminalSettings settings);

  // Ends a drawn progress line so that what follows starts on a line of its own.
  void FinishProgressLine();

  // The outcome line is printed from what the command returns; the prompts before it would only
  // repeat the source and destination a terminal user has just typed.
  void ShowMessage(const std::string&, bool) override {}
  // A terminal has no title of its own to show the progress in; the progress line carries it.
  void ShowTitle(const std::string&) override {}
  void ShowPercent(int percent, const std::string& text) override;
  void ShowRemaining(const std::string& text) override;
  void RunStarted() override;
  void RunEnded() override { m_running = false; }
  // Ctrl-C, as its handler recorded it (cli/interrupt.h).
  bool AbortRequested() override;
  // Ctrl-C is recorded by its handler the moment it arrives: nothing waits to be handled.
  void ProcessEvents() override {}
  bool Ask(Question question) override;
  std::optional<std::string> AskDescription() override;

private:
  static constexpr int BAR_WIDTH = 40;

  [[nodiscard]] bool AskTerminal(const std::string& question);
  void DrawProgress();

  TerminalSettings m_settings;
  std::string m_percent_text;
  int m_percent = 0;
  std::string m_remaining;
  bool m_running = false;
  std::size_t m_drawn_width = 0;  // columns of the progress line on the terminal; 0 when none
};

}  // namespace vavizi::cli
