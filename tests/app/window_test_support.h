// What the window tests share: the program's own creation of its windows (CreateWindows and
// DestroyWindows), one answerer of the question boxes and the description dialog, a clock that lets
// a test act once per copied run, a click on a file of the source list, and whole-file reading and
// writing of test images.
#pragma once

#include "Unit1.h"
#include "Unit3.h"
#include "program_windows.h"
#include "ui_Unit1.h"
#include "ui_Unit3.h"

#include "core/clock.h"
#include "core/question.h"
#include "support/image_builder.h"
#include "widgets/file_list_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace vavizi::testing
{

// A box on the screen is the question whose words it shows, as a person reads it; this is the one
// place that tells the kind from the words.
using QuestionKey = Question;

inline std::optional<QuestionKey> QuestionKeyOf(const QMessageBox& box)
{
  for (const Question question :
       {Question::Overwrite, Question::Start, Question::RawSectors, Question::SystemArea})
  {
    if (box.text() == QString::fromUtf8(QuestionText(question)))
      return question;
  }
  return std::nullopt;
}

// How the description dialog is left each time it shows.
enum class DescriptionExit
{
  Start,     // Return in its text box, after the text given (if any) is put there
  CloseBox,  // cancelled by its close box
  Escape,    // cancelled by Escape in its text box
};

// A message box as the answerer found it.
struct BoxSeen
{
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;        // the buttons' texts
  bool button_icons = false;  // whether any button shows an icon
};

// Answers, every 5 ms, the modal message box or the description dialog that a run shows, as a
// person would, and records what it saw. Tests check the record after the run and never inside
// the timer: a failed check there would return with the box still open, and the run would wait on
// it for ever.
class DialogAnswerer
{
public:
  DialogAnswerer()
  {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { AnswerWhatIsShown(); });
  }

  // The answer to one question; the others get the one SetOtherAnswers gives (No at first). A box
  // without the button of its answer (not a question) is closed with Escape's meaning.
  void SetAnswer(const QuestionKey& question, bool yes) { m_answers[question] = yes; }
  void SetOtherAnswers(bool yes) { m_other_answers = yes; }
  // How the description dialog is left; Start puts `text` in its box first unless it is null.
  void SetDescriptionExit(DescriptionExit exit, const QString& text = QString())
  {
    m_description_exit = exit;
    m_description = text;
  }

  void Start() { m_timer.start(); }
  void Stop() { m_timer.stop(); }
  // Back to answering No and starting with the text offered, with nothing recorded.
  void Reset()
  {
    m_answers.clear();
    m_other_answers = false;
    SetDescriptionExit(DescriptionExit::Start);
    boxes.clear();
    descriptions_offered.clear();
    on_shown = nullptr;
  }

  [[nodiscard]] QStringList BoxTexts() const
  {
    QStringList texts;
    for (const BoxSeen& box : boxes)
      texts << box.text;
    return texts;
  }

  QList<BoxSeen> boxes;              // every message box answered, in order
  QStringList descriptions_offered;  // the description dialog's text each time it showed
  // Runs on each box or description dialog found, before it is answered: a test's look at the
  // window as a person finds it. It may handle events; nothing is answered meanwhile. Checks
  // belong after the run, as above.
  std::function<void(QWidget& shown)> on_shown;

private:
  void AnswerWhatIsShown()
  {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
    {
      if (on_shown)
        Inspect(*box);
      Record(*box);
      const auto key = QuestionKeyOf(*box);
      const auto found = key ? m_answers.find(*key) : m_answers.end();
      const bool yes = found != m_answers.end() ? found->second : m_other_answers;
      if (QAbstractButton* button = box->button(yes ? QMessageBox::Yes : QMessageBox::No))
        button->click();
      else
        box->reject();
    }
    else if (Form3 && Form3->isVisible())
    {
      if (on_shown)
        Inspect(*Form3);
      QLineEdit* edit = Form3->ui->Edit1;
      descriptions_offered << edit->text();
      switch (m_description_exit)
      {
        case DescriptionExit::Start:
          if (!m_description.isNull())
            edit->setText(m_description);
          QTest::keyClick(edit, Qt::Key_Return);
          break;
        case DescriptionExit::CloseBox:
          Form3->close();
          break;
        case DescriptionExit::Escape:
          QTest::keyClick(edit, Qt::Key_Escape);
          break;
      }
    }
  }

  void Inspect(QWidget& shown)
  {
    m_timer.stop();
    on_shown(shown);
    m_timer.start();
  }

  void Record(const QMessageBox& box)
  {
    BoxSeen seen{box.text(), box.windowTitle(), box.icon(), {}, false};
    for (const QAbstractButton* button : box.buttons())
    {
      seen.buttons << button->text();
      seen.button_icons = seen.button_icons || !button->icon().isNull();
    }
    boxes << seen;
  }

  QTimer m_timer;
  std::map<QuestionKey, bool> m_answers;
  bool m_other_answers = false;
  DescriptionExit m_description_exit = DescriptionExit::Start;
  QString m_description;
};

// Ticks a second on every reading, which a run makes once per copied sector, and runs the test's
// action at each.
class ScriptedClock : public Clock
{
public:
  std::int64_t NowSeconds() override
  {
    ++readings;
    if (on_reading)
      on_reading(readings);
    return now += 1;
  }
  void Sleep(std::chrono::milliseconds) override {}

  std::int64_t now = 0;
  int readings = 0;
  std::function<void(int)> on_reading;
};

inline void WriteFile(const std::string& path, const Bytes& bytes,
                      std::ios::openmode mode = std::ios::trunc)
{
  std::ofstream out(path, std::ios::binary | std::ios::out | mode);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFile(const QString& path, const Bytes& bytes)
{
  WriteFile(path.toStdString(), bytes);
}

inline Bytes ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes ReadFile(const QString& path)
{
  return ReadFile(path.toStdString());
}

// Clicks `name` in the source file list as a person does, after reading the list again: the test
// wrote its files after the list was read.
inline void ClickSourceFile(const QString& name)
{
  vavizi::FileListBox* list = Form1->ui->FileListBox1;
  list->Update();
  const auto items = list->findItems(name, Qt::MatchExactly);
  QCOMPARE(items.size(), 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
}

}  // namespace vavizi::testing
