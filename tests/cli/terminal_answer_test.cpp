// The answers vavizi-cli takes at its terminal prompt: which typed lines are a yes (the forms of
// "y" and "yes"), that everything else is a no, and that each question reads one line, no more.
// Standard input is a pipe holding what the user typed, as the terminal delivers a line.
#include "cli/terminal_front.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vavizi::cli
{
namespace
{

// Standard input holding `typed` and then its end, and standard error caught, for the life of the
// object.
class TypedInput
{
public:
  explicit TypedInput(const std::string& typed)
  {
    int input[2];
    int error[2];
    if (::pipe(input) != 0 || ::pipe(error) != 0)
      return;
    (void)!::write(input[1], typed.data(), typed.size());
    ::close(input[1]);
    m_saved_input = ::dup(STDIN_FILENO);
    ::dup2(input[0], STDIN_FILENO);
    ::close(input[0]);
    m_saved_error = ::dup(STDERR_FILENO);
    ::dup2(error[1], STDERR_FILENO);
    ::close(error[1]);
    m_error = error[0];
    ::fcntl(m_error, F_SETFL, O_NONBLOCK);
  }

  ~TypedInput()
  {
    Restore(m_saved_input, STDIN_FILENO);
    Restore(m_saved_error, STDERR_FILENO);
    if (m_error >= 0)
      ::close(m_error);
  }

  TypedInput(const TypedInput&) = delete;
  TypedInput& operator=(const TypedInput&) = delete;

  // What was written to standard error so far.
  std::string Shown()
  {
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(m_error, buffer, sizeof buffer)) > 0)
      m_shown.append(buffer, static_cast<std::size_t>(count));
    return m_shown;
  }

private:
  static void Restore(int saved, int descriptor)
  {
    if (saved < 0)
      return;
    ::dup2(saved, descriptor);
    ::close(saved);
  }

  int m_saved_input = -1;
  int m_saved_error = -1;
  int m_error = -1;
  std::string m_shown;
};

// Every question unanswered by the command line, so asked at the terminal.
TerminalSettings Asking()
{
  TerminalSettings settings;
  settings.can_ask = true;
  return settings;
}

struct AnswerCase
{
  const char* name;
  std::string typed;
  bool yes;
};

void PrintTo(const AnswerCase& value, std::ostream* out)
{
  *out << value.name;
}

class TerminalAnswer : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(TerminalAnswer, IsYesOnlyInTheFormsOfYes)
{
  TypedInput input(GetParam().typed);
  TerminalFront front(Asking());
  EXPECT_EQ(front.Ask(Question::Overwrite), GetParam().yes);
  EXPECT_EQ(input.Shown().rfind(std::string(QuestionText(Question::Overwrite)) + " [y/N] ", 0), 0U)
      << input.Shown();
}

const AnswerCase ANSWER_CASES[] = {
    {"y", "y\n", true},
    {"CapitalY", "Y\n", true},
    {"yes", "yes\n", true},
    {"CapitalisedYes", "Yes\n", true},
    {"CapitalYes", "YES\n", true},
    {"LineEndWithCarriageReturn", "y\r\n", true},
    // Everything else is a no, the line left empty (the N of [y/N]) first.
    {"EmptyLine", "\n", false},
    {"n", "n\n", false},
    {"no", "no\n", false},
    {"MixedCaseYes", "yES\n", false},
    {"yEs", "yEs\n", false},
    {"LeadingSpace", " y\n", false},
    {"TrailingSpace", "y \n", false},
    {"ye", "ye\n", false},
    {"yess", "yess\n", false},
    {"yy", "yy\n", false},
    {"Digit", "1\n", false},
    {"ok", "ok\n", false},
    {"JapaneseYes", "はい\n", false},
    {"FullWidthY", "ｙ\n", false},
    // The input ends before a line does: nobody said yes.
    {"YWithoutLineEnd", "y", false},
    {"NothingTyped", "", false},
};

INSTANTIATE_TEST_SUITE_P(Forms, TerminalAnswer, testing::ValuesIn(ANSWER_CASES),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TerminalAnswers, EachQuestionReadsOneLine)
{
  TypedInput input("n\nyes\n\ny\n");
  TerminalFront front(Asking());
  const std::vector<bool> answers = {
      front.Ask(Question::Overwrite), front.Ask(Question::RawSectors),
      front.Ask(Question::SystemArea), front.Ask(Question::Start), front.Ask(Question::Start)};
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false, true, false}));
}

}  // namespace
}  // namespace vavizi::cli
