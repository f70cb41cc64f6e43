// The conversion's front over the main window's Qt controls.
#include "form1_window_operations.h"

#include "Unit1.h"
#include "Unit3.h"
#include "ui_Unit1.h"

#include "core/messages.h"
#include "widgets/panel.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace vavizi
{

namespace
{

constexpr std::chrono::milliseconds EVENT_INTERVAL{5};

// Values of the description dialog's Tag.
constexpr int DIALOG_WAITING = 0;
constexpr int DIALOG_CANCELLED = 2;

}  // namespace

Form1WindowOperations::~Form1WindowOperations()
{
  if (m_busy)
    QApplication::restoreOverrideCursor();
}

void Form1WindowOperations::ShowMessage(const std::string& text, bool at_once)
{
  m_form.ui->Panel1->SetText(text);
  if (at_once)
    m_form.ui->Panel1->RepaintNow();
}

void Form1WindowOperations::ShowTitle(const std::string& title)
{
  m_form.SetTitle(title);
}

void Form1WindowOperations::ShowPercent(int percent, const std::string& text)
{
  // Painted with the next events, within 5 ms: painting at once, a hundred times a run, cost more
  // than the copy itself under X11.
  Ui::TForm1& ui = *m_form.ui;
  ui.Panel4->SetText(text);
  ui.ProgressBar1->setValue(percent);
  m_percent = percent;
  if (m_running)
    m_task_progress.Show(percent);
}

void Form1WindowOperations::ShowRemaining(const std::string& text)
{
  m_form.ui->Panel16->SetText(text);
}

void Form1WindowOperations::RunStarted()
{
  Ui::TForm1& ui = *m_form.ui;
  ui.Button1->setEnabled(false);
  ui.BitBtn1->setEnabled(false);
  ui.Button2->show();
  SetBusyCursor(true);
  m_running = true;
  m_task_progress.Show(m_percent);
}

void Form1WindowOperations::RunEnded()
{
  Ui::TForm1& ui = *m_form.ui;
  m_running = false;
  m_task_progress.Clear();
  SetBusyCursor(false);
  ui.Button1->setEnabled(true);
  ui.BitBtn1->setEnabled(true);
  ui.Button2->hide();
}

bool Form1WindowOperations::AbortRequested()
{
  // The abort button's own visibility, not its window's: a run goes on when the main window has
  // been closed and hidden.
  return m_form.ui->Button2->isHidden();
}

void Form1WindowOperations::ProcessEvents()
{
  // Asked once per sector, thousands of times a second: asking the system for events costs a
  // poll each time, several times the copy of a sector. Every 5 ms keeps the window as lively to a
  // person and lets a run go at the speed of the disk.
  const auto now = std::chrono::steady_clock::now();
  if (now - m_events_processed < EVENT_INTERVAL)
    return;
  m_events_processed = now;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool Form1WindowOperations::Ask(Question question)
{
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(text::QUESTION_TITLE),
                  QString::fromUtf8(QuestionText(question)), QMessageBox::Yes | QMessageBox::No,
                  &m_form);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> Form1WindowOperations::AskDescription()
{
  // The dialog is not modal: the main window is disabled and events are handled, blocking until
  // each arrives, until the dialog's Tag says how it was left.
  Form3->SetTag(DIALOG_WAITING);
  Form3->show();
  Form3->raise();
  Form3->activateWindow();
  m_form.setEnabled(false);
  while (Form3->Tag() == DIALOG_WAITING)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  m_form.setEnabled(true);
  m_form.activateWindow();
  m_form.setFocus();
  if (Form3->Tag() == DIALOG_CANCELLED)
    return std::nullopt;
  return Form3->Edit1Text().toStdString();
}

void Form1WindowOperations::SetText(InfoPanel panel, const std::string& text)
{
  Ui::TForm1& ui = *m_form.ui;
  Panel* shown = ui.Panel6;
  switch (panel)
  {
    case InfoPanel::Panel6:
      shown = ui.Panel6;
      break;
    case InfoPanel::Panel8:
      shown = ui.Panel8;
      break;
    case InfoPanel::Panel10:
      shown = ui.Panel10;
      break;
    case InfoPanel::Panel12:
      shown = ui.Panel12;
      break;
  }
  shown->SetText(text);
}

void Form1WindowOperations::SetBusyCursor(bool busy)
{
  if (busy == m_busy)
    return;
  m_busy = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace vavizi
