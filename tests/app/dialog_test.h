// What the tests of both dialogs share: the program's own start-up (fonts, icon), the cases of the
// centring over the main window, the check that showing puts the dialog there, top first and then
// left, each a move of its own, the check that nothing but a showing moves it, and the test
// functions that run them on either dialog.
#pragma once

#include "application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace dialog_test
{

// What the program sets up before its windows exist: the fonts standing in for the ones the
// dialogs name, so that text is measured as the program shows it.
inline void PrepareAsTheProgram()
{
  vavizi::PrepareApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

// Where a screenshot goes, or empty when none is asked for.
inline QString ScreenshotFolder()
{
  return QString::fromLocal8Bit(std::getenv("VAVIZI_SCREENSHOT_DIR"));
}

// Every position the watched window takes, read when Qt reports the move, and the paints it gets.
// A move Qt reports for a hidden window as it shows it (the position it had) is not counted.
class MoveRecorder : public QObject
{
public:
  explicit MoveRecorder(QWidget* window) : m_window(window) { window->installEventFilter(this); }
  ~MoveRecorder() override { m_window->removeEventFilter(this); }

  QList<QPoint> positions;
  int paints = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched != m_window)
      return false;
    if (event->type() == QEvent::Move && m_window->isVisible())
      positions.append(m_window->frameGeometry().topLeft());
    paints += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }

private:
  QWidget* m_window;
};

inline void AddCentringRows()
{
  QTest::addColumn<QPoint>("main_position");
  QTest::addColumn<QSize>("size_difference");  // main window's outer size minus the dialog's
  QTest::addColumn<QPoint>("offset");          // the dialog's position minus the main window's

  QTest::newRow("3 larger goes 1 in") << QPoint(300, 200) << QSize(3, 3) << QPoint(1, 1);
  QTest::newRow("3 smaller goes 1 out") << QPoint(300, 200) << QSize(-3, -3) << QPoint(-1, -1);
  QTest::newRow("1 smaller stays aligned") << QPoint(300, 200) << QSize(-1, -1) << QPoint(0, 0);
  QTest::newRow("even differences") << QPoint(100, 50) << QSize(300, 248) << QPoint(150, 124);
  QTest::newRow("taller but narrower") << QPoint(100, 50) << QSize(-5, 201) << QPoint(-2, 100);
  QTest::newRow("past the screen's edge") << QPoint(0, 0) << QSize(-101, -51) << QPoint(-50, -25);
}

// `dialog` is hidden; `main_window` is a plain, hidden widget.
inline void CheckCentring(QWidget& dialog, QWidget& main_window)
{
  QFETCH(QPoint, main_position);
  QFETCH(QSize, size_difference);
  QFETCH(QPoint, offset);

  // The window system's window exists before it is shown, and with it the frame's size.
  dialog.winId();
  const QSize dialog_size = dialog.frameGeometry().size();
  main_window.setGeometry(QRect(main_position, dialog_size + size_difference));
  const QPoint start(7, 9);
  dialog.move(start);
  QCOMPARE(dialog.frameGeometry().topLeft(), start);

  const QPoint want = main_position + offset;
  MoveRecorder recorder(&dialog);
  dialog.show();
  // The program's moves are made while it shows the dialog.
  const QList<QPoint> top_then_left = {QPoint(start.x(), want.y()), want};
  QCOMPARE(recorder.positions, top_then_left);
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // A window system may keep a window's corner on the screen (the offscreen one does); the
  // program itself never holds a dialog back from the screen's edge.
  if (want.x() >= 0 && want.y() >= 0)
  {
    QCOMPARE(recorder.positions, top_then_left);
    QCOMPARE(dialog.frameGeometry().topLeft(), want);
  }

  // Paints move nothing.
  recorder.positions.clear();
  dialog.repaint();
  QCOMPARE(recorder.positions, QList<QPoint>());
}

// Once shown, the dialog stays where the user drags it through paints of every kind: a repaint,
// the hover over `hover_target`, the caret blinking in `caret` (if any), the main window moving.
// Showing it again centres it again.
inline void CheckStaysWhereTheUserPutsIt(QWidget& dialog, QWidget& main_window,
                                         QWidget& hover_target, QWidget* caret)
{
  dialog.winId();
  main_window.setGeometry(QRect(QPoint(200, 150), dialog.frameGeometry().size() + QSize(300, 200)));
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  const QPoint centred = QPoint(200, 150) + QPoint(150, 100);
  QCOMPARE(dialog.frameGeometry().topLeft(), centred);

  const QPoint dragged(31, 42);
  dialog.move(dragged);
  QCOMPARE(dialog.frameGeometry().topLeft(), dragged);
  MoveRecorder recorder(&dialog);

  dialog.repaint();
  QTest::mouseMove(&hover_target, hover_target.rect().center());
  QTest::mouseMove(&dialog, QPoint(2, 2));
  QTest::mouseMove(&hover_target, hover_target.rect().center());
  if (caret)
  {
    dialog.activateWindow();
    caret->setFocus();
    QTRY_VERIFY(caret->hasFocus());
    // Several blinks of the caret, each a paint.
    QTest::qWait(4 * QApplication::cursorFlashTime() / 2 + 50);
  }
  main_window.move(main_window.pos() + QPoint(40, 30));
  dialog.update();
  QCoreApplication::processEvents();

  QVERIFY2(recorder.paints >= 2, "the dialog was repainted");
  QCOMPARE(recorder.positions, QList<QPoint>());
  QCOMPARE(dialog.frameGeometry().topLeft(), dragged);

  // A new showing centres it over where the main window is now.
  dialog.hide();
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QCOMPARE(dialog.frameGeometry().topLeft(), centred + QPoint(40, 30));
}

// The placement tests of a dialog, for a test class of that dialog to inherit: it says how the
// program shows the dialog and which of its widgets are hovered and blink.
class PlacementTests : public QObject
{
  Q_OBJECT

protected:
  [[nodiscard]] virtual QDialog& Dialog() = 0;
  virtual void SetMainWindow(QWidget* main_window) = 0;
  // Shows the dialog as the program does and waits until it is on the screen.
  virtual void ShowAsTheProgram() = 0;
  [[nodiscard]] virtual QWidget& HoverTarget() = 0;
  // The line edit whose caret blinks, if the dialog has one.
  [[nodiscard]] virtual QWidget* Caret() = 0;
  [[nodiscard]] virtual QString ScreenshotName() const = 0;

private slots:
  void ShowCentresOverMainWindow_data() { AddCentringRows(); }
  void ShowCentresOverMainWindow()
  {
    QWidget main_window;
    SetMainWindow(&main_window);
    CheckCentring(Dialog(), main_window);
  }

  void StaysWhereTheUserPutsIt()
  {
    QWidget main_window;
    SetMainWindow(&main_window);
    CheckStaysWhereTheUserPutsIt(Dialog(), main_window, HoverTarget(), Caret());
  }

  void WithoutMainWindowNothingMoves()
  {
    ShowAsTheProgram();
    QDialog& dialog = Dialog();
    dialog.move(40, 30);
    MoveRecorder recorder(&dialog);
    dialog.hide();
    dialog.show();
    dialog.repaint();
    QCOMPARE(recorder.positions, QList<QPoint>());
    QCOMPARE(dialog.frameGeometry().topLeft(), QPoint(40, 30));
  }

  void Screenshot()
  {
    const QString folder = ScreenshotFolder();
    if (folder.isEmpty())
      QSKIP("VAVIZI_SCREENSHOT_DIR is not set");
    ShowAsTheProgram();
    QVERIFY(Dialog().grab().save(QDir(folder).filePath(ScreenshotName())));
  }
};

}  // namespace dialog_test
