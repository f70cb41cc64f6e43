// The program's start: the display chosen from the environment, Qt's own command-line options and
// a file name that change nothing, and the one line the real program prints, instead of Qt's
// abort, when there is no display.
//
// Qt reads its options when the application object is made, once per process, so each start is a
// child process of this test: it makes the program's application object (or, to show that each
// option is one Qt acts on, a plain one) with the given arguments, creates the program's windows,
// and prints what the options would change.
#include "Unit1.h"
#include "application.h"
#include "display_choice.h"
#include "program_windows.h"
#include "ui_Unit1.h"

#include "widgets/panel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProxyStyle>
#include <QStyle>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <cstring>
#include <memory>

namespace
{

constexpr const char* AS_THE_PROGRAM = "--start-as-the-program";
constexpr const char* AS_PLAIN_QT = "--start-as-plain-qt";

QString GeometryText(const QRect& rectangle)
{
  return QStringLiteral("%1,%2 %3x%4")
      .arg(rectangle.x())
      .arg(rectangle.y())
      .arg(rectangle.width())
      .arg(rectangle.height());
}

// What Qt's options act on, one "key=value" line each, as the started windows show it.
// `shown_at` is the main window's geometry as it was shown, before its first paint places it.
QString DescribeStart(const QRect& shown_at)
{
  QStringList lines;
  lines << "arguments=" + QCoreApplication::arguments().mid(1).join(' ');
  lines << "platform=" + QGuiApplication::platformName();
  lines << "direction=" + QString::number(QGuiApplication::layoutDirection()) + "," +
               QString::number(Form1->layoutDirection());
  // The program's style wraps the one Qt chose.
  const QStyle* style = QApplication::style();
  if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
    style = proxy->baseStyle();
  lines << "style=" + style->name();
  lines << "style sheet=" + qApp->styleSheet();
  lines << "title=" + Form1->windowTitle() + "|" +
               (Form1->windowHandle() ? Form1->windowHandle()->title() : QString());
  lines << "shown at=" + GeometryText(shown_at);
  lines << "geometry=" + GeometryText(Form1->frameGeometry());
  lines << "session=" + QString::number(qApp->isSessionRestored());
  lines << "file=" + Form1->ui->Panel6->Text() + "|" +
               QString::number(Form1->State().file_selected);
  return lines.join('\n') + '\n';
}

// The child: starts as the program does (or through a plain QApplication) with `argv`, whose
// first entry is the program's name, and prints the description.
int StartAndDescribe(bool as_the_program, int argc, char** argv)
{
  std::unique_ptr<QApplication> application;
  if (as_the_program)
    application = std::make_unique<vavizi::Application>(argc, argv);
  else
    application = std::make_unique<QApplication>(argc, argv);
  vavizi::PrepareApplication(*application);
  // Qt gives a window title and geometry from its options to the first window shown; the main
  // window places itself, so a plain window that nothing places goes first.
  QWidget first_window;
  first_window.resize(100, 100);
  first_window.show();
  vavizi::CreateWindows();
  const QRect shown_at = Form1->geometry();
  // Some platforms (minimal) never expose a window; the description is then taken unpainted.
  (void)QTest::qWaitForWindowExposed(Form1, 2000);
  (void)QTest::qWaitFor([] { return Form1->State().first_paint == 0; }, 500);
  const QByteArray description =
      (DescribeStart(shown_at) + "first window=" + GeometryText(first_window.geometry()) + "|" +
       first_window.windowHandle()->title() + '\n')
          .toUtf8();
  vavizi::DestroyWindows();
  return std::fwrite(description.data(), 1, static_cast<std::size_t>(description.size()), stdout) ==
                 static_cast<std::size_t>(description.size())
             ? 0
             : 1;
}

QMap<QString, QString> Lines(const QByteArray& description)
{
  QMap<QString, QString> lines;
  for (const QString& line : QString::fromUtf8(description).split('\n', Qt::SkipEmptyParts))
    lines.insert(line.section('=', 0, 0), line.section('=', 1));
  return lines;
}

QString Show(const QByteArray& description)
{
  return QString::fromUtf8(description).trimmed().replace('\n', QStringLiteral("; "));
}

}  // namespace

Q_DECLARE_METATYPE(vavizi::DisplayChoice)

class StartupTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void displayChoice_data();
  void displayChoice();
  void commandLineChangesNothing_data();
  void commandLineChangesNothing();
  void withoutADisplayTheProgramSaysSo_data();
  void withoutADisplayTheProgramSaysSo();
  void aPlatformChosenByTheUserNeedsNoDisplay();

private:
  // The description of a child start with `arguments` after the program's name.
  [[nodiscard]] QByteArray Start(const char* as, const QStringList& arguments);
  // The real program, run in `environment` with `arguments`.
  void RunProgram(QProcess& process, const QProcessEnvironment& environment,
                  const QStringList& arguments);
  // This process's environment without any display.
  [[nodiscard]] static QProcessEnvironment WithoutDisplay();

  QTemporaryDir m_dir;
  QString m_style_sheet;
  QByteArray m_program_baseline;
  QByteArray m_plain_baseline;
};

void StartupTest::initTestCase()
{
  QVERIFY(m_dir.isValid());
  m_style_sheet = m_dir.filePath("red.qss");
  QFile sheet(m_style_sheet);
  QVERIFY(sheet.open(QIODevice::WriteOnly));
  sheet.write("QWidget { background: rgb(255, 0, 0); }\n");
  sheet.close();
  QFile disc(m_dir.filePath("disc.iso"));
  QVERIFY(disc.open(QIODevice::WriteOnly));
  disc.write(QByteArray(2048 * 20, '\0'));
  disc.close();

  m_program_baseline = Start(AS_THE_PROGRAM, {});
  m_plain_baseline = Start(AS_PLAIN_QT, {});
  QVERIFY2(m_program_baseline.contains("geometry="), m_program_baseline.constData());
  QCOMPARE(m_plain_baseline, m_program_baseline);
}

QByteArray StartupTest::Start(const char* as, const QStringList& arguments)
{
  QProcess child;
  child.setWorkingDirectory(m_dir.path());
  child.start(QCoreApplication::applicationFilePath(), QStringList{as, "vavizi"} + arguments);
  if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit ||
      child.exitCode() != 0)
  {
    qWarning("the child start %s %s failed: %s", as, qPrintable(arguments.join(' ')),
             child.readAllStandardError().constData());
    return {};
  }
  return child.readAllStandardOutput();
}

void StartupTest::displayChoice_data()
{
  QTest::addColumn<QString>("qt_qpa_platform");
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("wayland_display");
  QTest::addColumn<QString>("xdg_session_type");
  QTest::addColumn<vavizi::DisplayChoice>("choice");

  using enum vavizi::DisplayChoice;
  QTest::newRow("X11Session") << ""
                              << ":0"
                              << ""
                              << "x11" << AsGiven;
  QTest::newRow("X11WithoutSessionType") << ""
                                         << ":0"
                                         << ""
                                         << "" << AsGiven;
  QTest::newRow("WaylandWithXWayland") << ""
                                       << ":0"
                                       << "wayland-0"
                                       << "wayland" << PreferX11;
  QTest::newRow("WaylandDisplayAlone") << ""
                                       << ":0"
                                       << "wayland-0"
                                       << "" << PreferX11;
  QTest::newRow("WaylandSessionTypeAlone") << ""
                                           << ":0"
                                           << ""
                                           << "wayland" << PreferX11;
  QTest::newRow("WaylandWithoutXWayland") << ""
                                          << ""
                                          << "wayland-0"
                                          << "wayland" << AsGiven;
  QTest::newRow("UserChoseWayland") << "wayland"
                                    << ":0"
                                    << "wayland-0"
                                    << "wayland" << AsGiven;
  QTest::newRow("UserChoseXcb") << "xcb"
                                << ":0"
                                << "wayland-0"
                                << "wayland" << AsGiven;
  QTest::newRow("UserChoseOffscreenWithoutDisplay") << "offscreen"
                                                    << ""
                                                    << ""
                                                    << "" << AsGiven;
  QTest::newRow("NoDisplay") << ""
                             << ""
                             << ""
                             << "" << NoDisplay;
  QTest::newRow("NoDisplayOnAWaylandSessionType") << ""
                                                  << ""
                                                  << ""
                                                  << "wayland" << NoDisplay;
  QTest::newRow("NoDisplayOverSshFromATty") << ""
                                            << ""
                                            << ""
                                            << "tty" << NoDisplay;
}

void StartupTest::displayChoice()
{
  QFETCH(QString, qt_qpa_platform);
  QFETCH(QString, display);
  QFETCH(QString, wayland_display);
  QFETCH(QString, xdg_session_type);
  QFETCH(vavizi::DisplayChoice, choice);
  const vavizi::DisplayEnvironment environment = {
      qt_qpa_platform.toStdString(), display.toStdString(), wayland_display.toStdString(),
      xdg_session_type.toStdString()};
  QCOMPARE(vavizi::ChooseDisplay(environment), choice);
}

void StartupTest::commandLineChangesNothing_data()
{
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("acts_on");  // what a plain QApplication changes for them

  QTest::newRow("-reverse") << QStringList{"-reverse"} << "direction";
  QTest::newRow("--reverse") << QStringList{"--reverse"} << "direction";
  QTest::newRow("-style") << QStringList{"-style", "windows"} << "style";
  QTest::newRow("-style=") << QStringList{"-style=windows"} << "style";
  QTest::newRow("-stylesheet") << QStringList{"-stylesheet", m_style_sheet} << "style sheet";
  QTest::newRow("-qwindowtitle") << QStringList{"-qwindowtitle", "Another"} << "first window";
  QTest::newRow("-qwindowgeometry")
      << QStringList{"-qwindowgeometry", "680x378+7+9"} << "first window";
  QTest::newRow("-platform") << QStringList{"-platform", "minimal"} << "platform";
  QTest::newRow("-session") << QStringList{"-session", "restored"} << "session";
  QTest::newRow("a file name") << QStringList{"disc.iso"} << "arguments";
  QStringList all;
  for (const auto& row :
       {QStringList{"-reverse"}, QStringList{"-style", "windows"},
        QStringList{"-stylesheet", m_style_sheet}, QStringList{"-qwindowtitle", "Another"},
        QStringList{"-qwindowgeometry", "680x378+7+9"}, QStringList{"-platform", "minimal"},
        QStringList{"-session", "restored"}, QStringList{"disc.iso"}})
    all += row;
  QTest::newRow("all at once") << all << "";
}

void StartupTest::commandLineChangesNothing()
{
  QFETCH(QStringList, arguments);
  QFETCH(QString, acts_on);
  const QByteArray program = Start(AS_THE_PROGRAM, arguments);
  QVERIFY2(program == m_program_baseline,
           qPrintable(QStringLiteral("started with %1: %2\nwithout arguments: %3")
                          .arg(arguments.join(' '), Show(program), Show(m_program_baseline))));
  // The option is one Qt acts on, so the check above could have failed.
  if (!acts_on.isEmpty())
  {
    const QByteArray plain = Start(AS_PLAIN_QT, arguments);
    QVERIFY2(Lines(plain).value(acts_on) != Lines(m_plain_baseline).value(acts_on),
             qPrintable(QStringLiteral("a plain QApplication given %1 shows %2")
                            .arg(arguments.join(' '), Show(plain))));
  }
}

QProcessEnvironment StartupTest::WithoutDisplay()
{
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
    environment.remove(QString::fromLatin1(name));
  return environment;
}

void StartupTest::RunProgram(QProcess& process, const QProcessEnvironment& environment,
                             const QStringList& arguments)
{
  process.setWorkingDirectory(m_dir.path());
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(VAVIZI_PROGRAM), arguments);
  QVERIFY(process.waitForStarted(10000));
}

void StartupTest::withoutADisplayTheProgramSaysSo_data()
{
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QStringList>("variables");  // NAME=VALUE added to an environment without display

  QTest::newRow("NoVariables") << QStringList{} << QStringList{};
  QTest::newRow("EmptyDisplay") << QStringList{} << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="};
  QTest::newRow("EmptyPlatform") << QStringList{} << QStringList{"QT_QPA_PLATFORM="};
  QTest::newRow("WaylandSessionTypeOnly")
      << QStringList{} << QStringList{"XDG_SESSION_TYPE=wayland"};
  QTest::newRow("PlatformOnTheCommandLine")
      << QStringList{"-platform", "offscreen"} << QStringList{};
  QTest::newRow("FileName") << QStringList{"disc.iso"} << QStringList{};
}

void StartupTest::withoutADisplayTheProgramSaysSo()
{
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, variables);
  QProcessEnvironment environment = WithoutDisplay();
  for (const QString& variable : variables)
    environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
  QProcess program;
  RunProgram(program, environment, arguments);
  QVERIFY(program.waitForFinished(30000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 1);
  // One line, naming the program as it was started.
  QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
           QStringLiteral("vavizi: no display to open the window on (neither DISPLAY nor "
                          "WAYLAND_DISPLAY is set); without a desktop, run it under Xvfb: "
                          "xvfb-run %1\n")
               .arg(VAVIZI_PROGRAM));
  QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void StartupTest::aPlatformChosenByTheUserNeedsNoDisplay()
{
  QProcessEnvironment environment = WithoutDisplay();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess program;
  RunProgram(program, environment, {});
  // Its window is open offscreen: it runs until it is ended.
  QVERIFY2(!program.waitForFinished(1500), program.readAllStandardError().constData());
  program.terminate();
  QVERIFY(program.waitForFinished(30000));
  QVERIFY(!program.readAllStandardError().contains("no display"));
}

int main(int argc, char** argv)
{
  if (argc >= 2 &&
      (std::strcmp(argv[1], AS_THE_PROGRAM) == 0 || std::strcmp(argv[1], AS_PLAIN_QT) == 0))
    return StartAndDescribe(std::strcmp(argv[1], AS_THE_PROGRAM) == 0, argc - 2, argv + 2);
  QCoreApplication application(argc, argv);
  StartupTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
