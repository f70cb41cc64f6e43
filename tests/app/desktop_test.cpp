// The windows on a desktop with a window manager (openbox on Xvfb, started by with_window_manager):
// the dialogs centred over the main window on every first showing and every re-showing, framed as
// the user sees them, and left where the user drags them through hovers, caret blinks and exposes;
// the titles the task bar reads during and after a run; the window manager's close box refused
// while the description dialog waits and obeyed during the copy. With VAVIZI_SCREENSHOT_DIR set it
// also takes the screenshots of docs/screenshots/desktop-*.png.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "application.h"
#include "ui_Unit1.h"
#include "ui_Unit3.h"
#include "window_test_support.h"

#include "core/centring.h"
#include "core/keb_format.h"
#include "platform/drive_space.h"
#include "support/keb_header_bytes.h"
#include "widgets/directory_list_box.h"
#include "widgets/file_list_box.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>
#include <optional>

using vavizi::testing::DialogAnswerer;
using vavizi::testing::ScriptedClock;
using vavizi::testing::WriteFile;

namespace
{

class AllDrives : public vavizi::DriveSpace
{
public:
  std::int64_t FreeBytes(char) override { return 5'000'000'000'000; }
};

// The output of a program run to its end (a few seconds at most).
QString Run(const QString& program, const QStringList& arguments)
{
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LC_ALL", "C.UTF-8");
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  if (!process.waitForFinished(10'000))
    return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString WindowId(const QWidget& window)
{
  return QStringLiteral("0x%1").arg(window.winId(), 0, 16);
}

// A text property of a window as the X server holds it, read as a task bar reads it.
QString XProperty(const QWidget& window, const char* name)
{
  const QString line =
      Run("xprop", {"-id", WindowId(window), "-notype", QString::fromLatin1(name)});
  static const QRegularExpression quoted(QStringLiteral("= \"(.*)\"\\s*$"));
  const auto match = quoted.match(line);
  return match.hasMatch() ? match.captured(1).replace("\\\"", "\"") : QString();
}

// Waits, handling events, until the window's property reads `want` or two seconds have passed, and
// returns what it read last. Usable inside a run: it handles events as a run does.
QString AwaitXProperty(const QWidget& window, const char* name, const QString& want)
{
  QElapsedTimer timer;
  timer.start();
  QString read;
  while (true)
  {
    QCoreApplication::processEvents();
    read = XProperty(window, name);
    if (read == want || timer.elapsed() > 2000)
      return read;
    QThread::msleep(20);
  }
}

// The window's frame as the user sees it, asked of the X server and the window manager rather than
// of Qt: the client window's place on the screen, grown by the frame extents the window manager
// states. Empty while the window manager has not framed the window.
QRect SeenFrame(const QWidget& window)
{
  const QString extents = Run("xprop", {"-id", WindowId(window), "-notype", "_NET_FRAME_EXTENTS"});
  static const QRegularExpression four(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
  const auto sides = four.match(extents);
  if (!sides.hasMatch())
    return {};
  const QString info = Run("xwininfo", {"-id", WindowId(window)});
  const auto number = [&info](const char* label)
  {
    static QRegularExpression pattern;
    pattern.setPattern(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
    return pattern.match(info).captured(1).toInt();
  };
  const QRect client(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                     number("Width"), number("Height"));
  return client.marginsAdded(QMargins(sides.captured(1).toInt(), sides.captured(3).toInt(),
                                      sides.captured(2).toInt(), sides.captured(4).toInt()));
}

bool Framed(const QWidget& window)
{
  return !SeenFrame(window).isEmpty();
}

// Where the dialog's frame belongs: over the centre of the main window's frame, both as seen.
QPoint CentredPosition(const QWidget& dialog, const QWidget& main_window)
{
  const QRect main = SeenFrame(main_window);
  const vavizi::WindowBox box{main.left(), main.top(), main.width(), main.height()};
  const QSize frame = SeenFrame(dialog).size();
  return {vavizi::CentredLeft(box, frame.width()), vavizi::CentredTop(box, frame.height())};
}

// Where the window's frame stood at its first paint, the first moment the user sees it.
class FirstPaint : public QObject
{
public:
  explicit FirstPaint(QWidget* window) : m_window(window) { window->installEventFilter(this); }
  ~FirstPaint() override { m_window->removeEventFilter(this); }

  std::optional<QPoint> frame_position;
  int paints = 0;
  int moves = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched != m_window)
      return false;
    if (event->type() == QEvent::Paint && ++paints == 1)
      frame_position = SeenFrame(*m_window).topLeft();
    if (event->type() == QEvent::Move && m_window->isVisible())
      ++moves;
    return false;
  }

private:
  QWidget* m_window;
};

// The part of the screen around `window`'s frame, as the user sees it.
void Screenshot(const QWidget& window, const QString& file_name)
{
  const QString folder = qEnvironmentVariable("VAVIZI_SCREENSHOT_DIR");
  if (folder.isEmpty())
    return;
  QCoreApplication::processEvents();
  QThread::msleep(300);
  QCoreApplication::processEvents();
  const QRect area = SeenFrame(window).adjusted(-12, -12, 12, 12);
  Run("import", {"-window", "root", "-crop",
                 QStringLiteral("%1x%2+%3+%4")
                     .arg(area.width())
                     .arg(area.height())
                     .arg(area.left())
                     .arg(area.top()),
                 "+repage", QDir(folder).filePath(file_name)});
}

}  // namespace

class DesktopTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void FirstShowingsCentre_data();
  void FirstShowingsCentre();
  void ReshowingsCentre();
  void DraggedDialogStays();
  void TitlesAsTheTaskBarReadsThem();
  void CloseBoxRefusedWhileTheDescriptionWaits();
  void CloseBoxDuringTheCopy();

private:
  void MoveMainWindow(const QPoint& frame_position);
  [[nodiscard]] QString Message() const { return Form1->ui->Panel1->Text(); }

  QTemporaryDir m_dir{QDir::temp().filePath(QStringLiteral("images-XXXXXX"))};
  AllDrives m_drives;
  ScriptedClock m_clock;
  DialogAnswerer m_answerer;
};

void DesktopTest::initTestCase()
{
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    QSKIP("needs an X display with a window manager: run under tests/app/with_window_manager");
  vavizi::PrepareApplication(*qApp);
  // Closing the window writes its state: into the scratch folder, never the user's settings.
  qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
  QDir().mkpath(m_dir.filePath("out"));
  WriteFile(m_dir.filePath("disc.iso"), vavizi::testing::MakeIsoData(200));
  vavizi::testing::Bytes keb =
      vavizi::testing::KebHeaderBytes(vavizi::keb::Form::Plain, 200 * 2048, "");
  const vavizi::testing::Bytes data = vavizi::testing::Pattern(184 * 2048, 3);
  keb.insert(keb.end(), data.begin(), data.end());
  WriteFile(m_dir.filePath("disc.keb"), keb);
}

void DesktopTest::init()
{
  QDir::setCurrent(m_dir.path());
  QDir(m_dir.filePath("out")).removeRecursively();
  QDir().mkpath(m_dir.filePath("out"));
  m_clock = ScriptedClock();
  m_answerer.Reset();
  TForm1::Services services;
  services.clock = &m_clock;
  services.drive_space = &m_drives;
  vavizi::CreateWindows(services);
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
  QTRY_VERIFY2(Framed(*Form1), "the window manager puts a frame around the main window");
  Form1->ui->DirectoryListBox2->SetDirectory(m_dir.filePath("out").toStdString());
}

void DesktopTest::cleanup()
{
  m_answerer.Stop();
  vavizi::DestroyWindows();
  QFile::remove(m_dir.filePath("VAVIZI.SAV"));
  QDir::setCurrent(QDir::tempPath());
}

void DesktopTest::MoveMainWindow(const QPoint& frame_position)
{
  Form1->move(frame_position);
  QTRY_COMPARE(SeenFrame(*Form1).topLeft(), frame_position);
}

void DesktopTest::FirstShowingsCentre_data()
{
  QTest::addColumn<bool>("description_dialog");
  QTest::addColumn<QPoint>("main_position");
  const QList<QPoint> positions = {{0, 0},    {37, 11},   {120, 90},  {301, 203}, {598, 0},
                                   {0, 600},  {420, 333}, {77, 512},  {555, 444}, {250, 250},
                                   {13, 301}, {480, 17},  {333, 599}, {199, 401}};
  for (const bool description : {false, true})
  {
    for (const QPoint& position : positions)
    {
      QTest::addRow("%s at %d,%d", description ? "description" : "version", position.x(),
                    position.y())
          << description << position;
    }
  }
}

// Each row makes a dialog of its own, so that every showing is its first.
void DesktopTest::FirstShowingsCentre()
{
  QFETCH(bool, description_dialog);
  QFETCH(QPoint, main_position);
  MoveMainWindow(main_position);

  std::unique_ptr<QDialog> dialog;
  if (description_dialog)
    dialog = std::make_unique<TForm3>();
  else
    dialog = std::make_unique<TAboutBox>();
  if (auto* form3 = qobject_cast<TForm3*>(dialog.get()))
    form3->SetMainWindow(Form1);
  else
    static_cast<TAboutBox*>(dialog.get())->SetMainWindow(Form1);

  FirstPaint first(dialog.get());
  dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  QTRY_VERIFY(Framed(*dialog));
  // Time for a late word of the window manager.
  QTest::qWait(150);
  QVERIFY(first.frame_position);
  const QPoint want = CentredPosition(*dialog, *Form1);
  QCOMPARE(SeenFrame(*dialog).topLeft(), want);
  QVERIFY2(*first.frame_position == want,
           qPrintable(QStringLiteral("first seen at %1,%2, then moved to %3,%4")
                          .arg(first.frame_position->x())
                          .arg(first.frame_position->y())
                          .arg(want.x())
                          .arg(want.y())));
}

void DesktopTest::ReshowingsCentre()
{
  const QList<QPoint> positions = {{40, 30}, {500, 400}, {10, 600}, {300, 5}, {222, 333}};
  for (QDialog* dialog : {static_cast<QDialog*>(AboutBox), static_cast<QDialog*>(Form3)})
  {
    for (const QPoint& position : positions)
    {
      MoveMainWindow(position);
      FirstPaint first(dialog);
      dialog->show();
      QVERIFY(QTest::qWaitForWindowExposed(dialog));
      QTRY_VERIFY(Framed(*dialog));
      QTest::qWait(150);
      const QPoint want = CentredPosition(*dialog, *Form1);
      QCOMPARE(SeenFrame(*dialog).topLeft(), want);
      QVERIFY(first.frame_position);
      QCOMPARE(*first.frame_position, want);
      dialog->hide();
      QTest::qWait(100);
    }
  }
}

// Dragged by its title bar, the dialog stays there through the hover over its buttons, the caret
// blinking in its text box, and its being covered and uncovered by the other dialog.
void DesktopTest::DraggedDialogStays()
{
  MoveMainWindow({150, 120});
  Form3->show();
  QVERIFY(QTest::qWaitForWindowExposed(Form3));
  QTRY_VERIFY(Framed(*Form3));
  QTest::qWait(150);
  const QRect frame = SeenFrame(*Form3);
  QCOMPARE(frame.topLeft(), CentredPosition(*Form3, *Form1));

  // The middle of the title bar.
  const QPoint grip(frame.center().x(), (frame.top() + Form3->mapToGlobal(QPoint(0, 0)).y()) / 2);
  const QPoint by(-97, 163);
  const auto xdotool = [](const QStringList& arguments) { Run("xdotool", arguments); };
  const QPoint client = Form3->mapToGlobal(QPoint(0, 0));
  // The window manager tells the window where it went once the drag is over. A press it takes
  // for something else (it is still busy with the new window) is tried again.
  for (int attempt = 0; attempt < 3 && Form3->mapToGlobal(QPoint(0, 0)) == client; ++attempt)
  {
    xdotool({"mousemove", "--sync", QString::number(grip.x()), QString::number(grip.y())});
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 8; ++step)
    {
      const QPoint at = grip + by * step / 8;
      xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    }
    xdotool({"mouseup", "1"});
    if (QTest::qWaitFor([&] { return Form3->mapToGlobal(QPoint(0, 0)) != client; }, 2000))
      break;
  }
  QCOMPARE(Form3->mapToGlobal(QPoint(0, 0)), client + by);
  const QPoint dragged = frame.topLeft() + by;
  QCOMPARE(SeenFrame(*Form3).topLeft(), dragged);
  QTest::qWait(100);

  FirstPaint watch(Form3);
  for (const char* name : {"Button1", "Button2", "Button1"})
  {
    auto* button = Form3->findChild<QWidget*>(QString::fromLatin1(name));
    const QPoint centre = button->mapToGlobal(button->rect().center());
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
    QTest::qWait(150);
  }
  Form3->activateWindow();
  Form3->ui->Edit1->setFocus();
  QTest::qWait(QApplication::cursorFlashTime() * 2);
  // The version dialog centres over the main window, across the dragged dialog; gone, it
  // uncovers it.
  AboutBox->show();
  QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
  QTest::qWait(200);
  AboutBox->hide();
  QTest::qWait(300);

  QVERIFY2(watch.paints >= 3, qPrintable(QString::number(watch.paints)));
  QCOMPARE(watch.moves, 0);
  QCOMPARE(SeenFrame(*Form3).topLeft(), dragged);
}

void DesktopTest::TitlesAsTheTaskBarReadsThem()
{
  QCOMPARE(AwaitXProperty(*Form1, "_NET_WM_NAME", "VAVIZI"), QStringLiteral("VAVIZI"));
  QCOMPARE(XProperty(*Form1, "_NET_WM_ICON_NAME"), QStringLiteral("VAVIZI"));

  // A question box first: a KEB image back to a plain one asks before it starts.
  QString question_caption;
  QString main_at_question;
  m_answerer.SetAnswer(vavizi::Question::Start, true);
  m_answerer.on_shown = [&](QWidget& shown)
  {
    if (&shown == Form3)
      return;
    question_caption = AwaitXProperty(shown, "_NET_WM_NAME", "確認");
    main_at_question = AwaitXProperty(*Form1, "_NET_WM_NAME", "VAVIZI — 変換済( 0%)残     ");
  };
  vavizi::testing::ClickSourceFile("disc.keb");
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  m_answerer.Stop();
  QVERIFY2(Message().endsWith(QStringLiteral("が出来ました")), qPrintable(Message()));
  QCOMPARE(question_caption, QStringLiteral("確認"));
  QCOMPARE(main_at_question, QStringLiteral("VAVIZI — 変換済( 0%)残     "));

  // Then a run through the description dialog, with the version dialog opened during it.
  struct Names
  {
    QString main;
    QString main_icon;
    QString other;
    QString application_title;
  };
  std::optional<Names> at_description;
  std::optional<Names> mid_run;
  m_answerer.Reset();
  m_clock.readings = 0;
  m_answerer.on_shown = [&](QWidget& shown)
  {
    if (&shown != Form3 || at_description)
      return;
    const QString title = QString::fromStdString(Form1->Title());
    at_description = Names{AwaitXProperty(*Form1, "_NET_WM_NAME", "VAVIZI — " + title),
                           XProperty(*Form1, "_NET_WM_ICON_NAME"),
                           AwaitXProperty(*Form3, "_NET_WM_NAME", "変換開始時の説明入力"), title};
    Screenshot(*Form1, "desktop-description-dialog.png");
  };
  m_clock.on_reading = [&](int reading)
  {
    if (reading != 40)
      return;
    const QString title = QString::fromStdString(Form1->Title());
    const QString main = AwaitXProperty(*Form1, "_NET_WM_NAME", "VAVIZI — " + title);
    Screenshot(*Form1, "desktop-run.png");
    Form1->ui->N3->trigger();
    if (!QTest::qWaitForWindowExposed(AboutBox))
      return;
    mid_run = Names{main, XProperty(*Form1, "_NET_WM_ICON_NAME"),
                    AwaitXProperty(*AboutBox, "_NET_WM_NAME", "ﾊﾞｰｼﾞｮﾝ情報"), title};
    Screenshot(*Form1, "desktop-version-dialog.png");
  };
  vavizi::testing::ClickSourceFile("disc.iso");
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  QVERIFY2(Message().endsWith(QStringLiteral("が出来ました")), qPrintable(Message()));

  QVERIFY(at_description);
  QCOMPARE(at_description->application_title, QStringLiteral("変換済( 0%)残     "));
  QCOMPARE(at_description->main, QStringLiteral("VAVIZI — 変換済( 0%)残     "));
  QCOMPARE(at_description->main_icon, QStringLiteral("変換済( 0%)残     "));
  QCOMPARE(at_description->other, QStringLiteral("変換開始時の説明入力"));
  QVERIFY(mid_run);
  QVERIFY2(mid_run->application_title.startsWith(QStringLiteral("変換済(")),
           qPrintable(mid_run->application_title));
  QCOMPARE(mid_run->main, "VAVIZI — " + mid_run->application_title);
  QCOMPARE(mid_run->main_icon, mid_run->application_title);
  QCOMPARE(mid_run->other, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));

  // After the run.
  QCOMPARE(AwaitXProperty(*Form1, "_NET_WM_NAME", "VAVIZI"), QStringLiteral("VAVIZI"));
  QCOMPARE(XProperty(*Form1, "_NET_WM_ICON_NAME"), QStringLiteral("VAVIZI"));
  QVERIFY(AboutBox->isVisible());
  QCOMPARE(XProperty(*AboutBox, "_NET_WM_NAME"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  QCOMPARE(XProperty(*Form3, "_NET_WM_NAME"), QStringLiteral("変換開始時の説明入力"));
}

// The close box as the window manager works it: a request to close that it passes on.
void DesktopTest::CloseBoxRefusedWhileTheDescriptionWaits()
{
  std::optional<bool> shown_after_close;
  m_answerer.on_shown = [&](QWidget& shown)
  {
    if (&shown != Form3 || shown_after_close)
      return;
    Run("wmctrl", {"-i", "-c", WindowId(*Form1)});
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 500)
      QCoreApplication::processEvents();
    shown_after_close = Form1->isVisible();
  };
  vavizi::testing::ClickSourceFile("disc.iso");
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);

  QVERIFY(shown_after_close);
  QVERIFY2(*shown_after_close, "the disabled main window refused its close box");
  QCOMPARE(Message(), QStringLiteral("ﾌｧｲﾙ(%1/disc.KEB)が出来ました").arg(m_dir.filePath("out")));
  QVERIFY(Form1->isVisible());
  QVERIFY(Form1->isEnabled());

  // Idle, the same request closes the window.
  Run("wmctrl", {"-i", "-c", WindowId(*Form1)});
  QTRY_VERIFY(!Form1->isVisible());
}

void DesktopTest::CloseBoxDuringTheCopy()
{
  bool closed_mid_run = false;
  m_clock.on_reading = [&](int reading)
  {
    if (reading != 30)
      return;
    Run("wmctrl", {"-i", "-c", WindowId(*Form1)});
    QElapsedTimer timer;
    timer.start();
    while (Form1->isVisible() && timer.elapsed() < 2000)
      QCoreApplication::processEvents();
    closed_mid_run = !Form1->isVisible();
  };
  vavizi::testing::ClickSourceFile("disc.iso");
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  QVERIFY2(closed_mid_run, "the close box works during the copy");
  // The run went on to its end.
  QCOMPARE(Message(), QStringLiteral("ﾌｧｲﾙ(%1/disc.KEB)が出来ました").arg(m_dir.filePath("out")));
  QCOMPARE(QFileInfo(m_dir.filePath("out/disc.KEB")).size(), qint64{512 + 184 * 2048});
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
