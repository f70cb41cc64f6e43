// The recording front and panels.
#include "support/fake_front.h"

namespace vavizi::testing
{

namespace
{

const char* PanelName(InfoPanel panel)
{
  switch (panel)
  {
    case InfoPanel::Panel6:
      return "Panel6";
    case InfoPanel::Panel8:
      return "Panel8";
    case InfoPanel::Panel10:
      return "Panel10";
    case InfoPanel::Panel12:
      return "Panel12";
  }
  return "?";
}

}  // namespace

const char* QuestionName(Question question)
{
  switch (question)
  {
    case Question::Overwrite:
      return "overwrite";
    case Question::Start:
      return "start";
    case Question::RawSectors:
      return "raw sectors";
    case Question::SystemArea:
      return "system area";
  }
  return "?";
}

void FakeFront::ShowMessage(const std::string& text, bool at_once)
{
  messages.push_back(text);
  messages_at_once.push_back(at_once);
  log.push_back("message " + text);
}

void FakeFront::ShowTitle(const std::string& title)
{
  titles.push_back(title);
  log.push_back("title " + title);
}

void FakeFront::ShowPercent(int percent, const std::string& text)
{
  percent_texts.push_back(text);
  bar_position = percent;
  log.push_back("percent " + text);
}

void FakeFront::ShowRemaining(const std::string& text)
{
  remaining_texts.push_back(text);
  log.push_back("remaining " + text);
}

void FakeFront::RunStarted()
{
  running = true;
  ++runs_started;
  log.push_back("run started");
}

void FakeFront::RunEnded()
{
  running = false;
  log.push_back("run ended");
}

void FakeFront::ProcessEvents()
{
  ++process_events_count;
  if (on_process_events)
    on_process_events(process_events_count);
}

bool FakeFront::Ask(Question question)
{
  questions.push_back(question);
  log.push_back(std::string("ask ") + QuestionName(question));
  const auto answer = answers.find(question);
  return answer != answers.end() && answer->second;
}

std::optional<std::string> FakeFront::AskDescription()
{
  ++descriptions_asked;
  log.push_back("description");
  return description;
}

std::string FakeFront::Message() const
{
  return messages.empty() ? std::string() : messages.back();
}

void FakePanels::SetText(InfoPanel panel, const std::string& text)
{
  texts[panel].push_back(text);
  log.push_back(std::string("text ") + PanelName(panel) + " " + text);
}

std::string FakePanels::Text(InfoPanel panel) const
{
  const auto found = texts.find(panel);
  return found == texts.end() || found->second.empty() ? std::string() : found->second.back();
}

}  // namespace vavizi::testing
