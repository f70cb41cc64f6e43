// vavizi-cli's conversion front over a terminal.
#include "cli/terminal_front.h"

#include "cli/console_output.h"
#include "cli/interrupt.h"
#include "cli/terminal_input.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vavizi::cli
{
namespace
{

[[nodiscard]] bool IsYes(const std::string& line)
{
  // Only these five spellings mean yes; anything else, an empty line included, is No, as the [y/N]
  // prompt shows.
  return line == "y" || line == "Y" || line == "yes" || line == "Yes" || line == "YES";
}

}  // namespace

TerminalFront::TerminalFront(TerminalSettings settings) : m_settings(std::move(settings)) {}

void TerminalFront::FinishProgressLine()
{
  // Acts only when a line is drawn, so repeated calls add no blank lines to stderr.
  if (m_drawn_width > 0)
  {
    WriteError("\n");
    m_drawn_width = 0;
  }
}

void TerminalFront::ShowPercent(int percent, const std::string& text)
{
  // Unchanged values draw nothing, so repeated reports of the same percent do not rewrite the
  // line.
  if (percent == m_percent && text == m_percent_text)
    return;
  m_percent = percent;
  m_percent_text = text;
  DrawProgress();
}

void TerminalFront::ShowRemaining(const std::string& text)
{
  if (text == m_remaining)
    return;
  m_remaining = text;
  DrawProgress();
}

void TerminalFront::RunStarted()
{
  m_running = true;
  // Show where the run starts from.
  DrawProgress();
}

bool TerminalFront::AbortRequested()
{
  return InterruptRequested();
}

bool TerminalFront::Ask(Question question)
{
  const bool raw_question = question == Question::RawSectors;
  // A raw-sector question takes raw_answer; every other question shares other_answers. Ask means
  // neither was given on the command line.
  const Answer answer = raw_question ? m_settings.raw_answer : m_settings.other_answers;
  if (answer != Answer::Ask)
    return answer == Answer::Yes;
  // After Ctrl-C, nothing is asked and the answer is No.
  if (InterruptRequested())
    return false;
  // The question must start on a line of its own rather than after the bar.
  FinishProgressLine();
  const std::string text = QuestionText(question);
  if (m_settings.can_ask)
    return AskTerminal(text);
  // Without a terminal an unanswered question is No; the note names the options that would answer
  // it.
  if (!m_settings.quiet)
  {
    WriteError(text + " [y/N] n (standard input is not a terminal; " +
               (raw_question ? "--raw or --plain" : "-y or -n") + " answers)\n");
  }
  return false;
}

std::optional<std::string> TerminalFront::AskDescription()
{
  // Ctrl-C at a question before it cancels the conversion, as the dialog's cancel button would.
  if (InterruptRequested())
    return std::nullopt;
  return m_settings.description;
}

bool TerminalFront::AskTerminal(const std::string& question)
{
  WriteError(question + " [y/N] ");
  const std::optional<std::string> line = ReadTerminalLine();
  if (!line)
  {
    // Ctrl-C, the end of the input or a read error: nobody said yes.
    WriteError("\n");
    return false;
  }
  return IsYes(*line);
}

void TerminalFront::DrawProgress()
{
  // Nothing is drawn before RunStarted or after RunEnded, nor without show_progress.
  if (!m_settings.show_progress || !m_running)
    return;
  // 37 percent fills 37 * 40 / 100 = 14 of the 40 cells, by integer division; percents outside 0
  // to 100 are clamped first.
  const int filled = std::clamp(m_percent, 0, 100) * BAR_WIDTH / 100;
  std::string line = "\r" + m_percent_text + " [" +
                     std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(BAR_WIDTH - filled), '.') + "]";
  if (!m_remaining.empty())
    line += " " + m_remaining;
  // The leading \r takes no column.
  const std::size_t width = line.size() - 1;
  // A line shorter than the last one drawn gets spaces to cover what the last line left on the
  // right.
  if (width < m_drawn_width)
    line += std::string(m_drawn_width - width, ' ');
  m_drawn_width = width;
  WriteError(line);
}

}  // namespace vavizi::cli
