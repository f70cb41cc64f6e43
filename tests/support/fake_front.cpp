// The recording front and panels.
#include "support/fake_front.h"

namespace vavizi::testing
{

namespace
{

// Gives the log lines of FakePanels::SetText a readable panel name; a value outside the four
// listed falls out of the switch and reads "?".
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

// Names the question for Ask's log line; any value not listed falls out of the switch and reads
// "?".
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

// The question is recorded before it is answered, so the log shows the order. A question missing
// from answers and one mapped to false both answer No.
bool FakeFront::Ask(Question question)
{
  questions.push_back(question);
  log.push_back(std::string("ask ") + QuestionName(question));
  const auto answer = answers.find(question);
  return answer != answers.end() && answer->second;
}

std::string FakeFront::Message() const
{
  // A message that was shown empty and no message at all look the same to the caller.
  return messages.empty() ? std::string() : messages.back();
}

void FakePanels::SetText(InfoPanel panel, const std::string& text)
{
  // operator[] creates the panel's list on its first text.
  texts[panel].push_back(text);
  log.push_back(std::string("text ") + PanelName(panel) + " " + text);
}

std::string FakePanels::Text(InfoPanel panel) const
{
  const auto found = texts.find(panel);
  // A panel never set and one whose list is empty both give an empty string; otherwise the latest
  // text set is returned.
  return found == texts.end() || found->second.empty() ? std::string() : found->second.back();
}

}  // namespace vavizi::testing
