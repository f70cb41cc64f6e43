// A recording stand-in for the front of a conversion: keeps every text and question, answers
// questions by kind from a table, and lets a test act inside event processing (an abort at
// sector k).
#pragma once

#include "core/conversion_front.h"
#include "core/file_selection.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vavizi::testing
{

class FakeFront : public ConversionFront
{
public:
  void ShowMessage(const std::string& text, bool at_once) override
  {
    messages.push_back(text);
    messages_at_once.push_back(at_once);
    log.push_back("message " + text);
  }
  void ShowTitle(const std::string& title) override
  {
    titles.push_back(title);
    log.push_back("title " + title);
  }
  void ShowPercent(int percent, const std::string& text) override
  {
    percent_texts.push_back(text);
    bar_position = percent;
    log.push_back("percent " + text);
  }
  void ShowRemaining(const std::string& text) override
  {
    remaining_texts.push_back(text);
    log.push_back("remaining " + text);
  }
  void RunStarted() override
  {
    running = true;
    ++runs_started;
    log.push_back("run started");
  }
  void RunEnded() override
  {
    running = false;
    log.push_back("run ended");
  }
  bool AbortRequested() override { return abort_requested; }
  void ProcessEvents() override
  {
    ++process_events_count;
    if (on_process_events)
      on_process_events(process_events_count);
  }
  bool Ask(Question question) override;
  std::optional<std::string> AskDescription() override
  {
    ++descriptions_asked;
    log.push_back("description");
    return description;
  }

  // The message shown last (empty when none was).
  [[nodiscard]] std::string Message() const;

  // Answers by kind; a question without an entry is answered No.
  std::map<Question, bool> answers;
  // The description given when asked; empty to cancel the conversion.
  std::optional<std::string> description = "ＩＳＯｔｏRID";
  // Run on each ProcessEvents call with the count of calls so far (1 for the first).
  std::function<void(int)> on_process_events;
  // Set by a test, as a click on the abort button would.
  bool abort_requested = false;

  std::vector<std::string> messages;
  std::vector<bool> messages_at_once;
  std::vector<std::string> titles;
  std::vector<std::string> percent_texts;
  std::vector<std::string> remaining_texts;
  std::vector<Question> questions;
  std::vector<std::string> log;  // calls in order, for tests of sequence
  int bar_position = 0;
  bool running = false;
  int runs_started = 0;
  int process_events_count = 0;
  int descriptions_asked = 0;
};

// The four file-information panels, recorded.
class FakePanels : public FileInformationPanels
{
public:
  void SetText(InfoPanel panel, const std::string& text) override;
  // The text a panel shows now (empty when never set).
  [[nodiscard]] std::string Text(InfoPanel panel) const;

  std::map<InfoPanel, std::vector<std::string>> texts;
  std::vector<std::string> log;
};

// A short name for log lines and messages.
[[nodiscard]] const char* QuestionName(Question question);

}  // namespace vavizi::testing
