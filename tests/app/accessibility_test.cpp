// The windows as assistive technology reads them, asked as a screen reader asks Qt: the panels'
// texts as names mid-run, with their roles and labels; the name of every button, list and selector;
// and the progress bar's value. (What reaches a screen reader over AT-SPI, announcements included,
// is tested by atspi_test.py.)
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "application.h"
#include "ui_Unit1.h"
#include "ui_Unit2.h"
#include "ui_Unit3.h"
#include "window_test_support.h"

#include "platform/drive_space.h"
#include "widgets/directory_list_box.h"
#include "widgets/file_list_box.h"
#include "widgets/panel.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <optional>

namespace
{

class AllDrives : public vavizi::DriveSpace
{
public:
  // Every drive letter reports the same five terabytes free, whatever letter is asked.
  std::int64_t FreeBytes(char) override { return 5'000'000'000'000; }
};

QAccessibleInterface* Accessible(QObject* object)
{
  // Goes through the same lookup a screen reader's bridge uses, so a Panel answers through its
  // installed factory.
  return QAccessible::queryAccessibleInterface(object);
}

// The names of the controls labelling `object`.
QStringList LabelNames(QObject* object)
{
  QStringList names;
  // Labels come back in the order relations() lists them, so the order in each data row's expected
  // list matters.
  for (const auto& [label, relation] : Accessible(object)->relations(QAccessible::Label))
    names << label->text(QAccessible::Name);
  return names;
}

// What a screen reader reads of one panel.
struct PanelReading
{
  // NoRole until a reading fills it.
  QAccessible::Role role = QAccessible::NoRole;
  QString name;
  // Read at the same moment as the name, so the two are compared as the reader would have met
  // them.
  QString text;  // the text drawn, for comparison
  QStringList labels;
};

}  // namespace

class AccessibilityTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void PanelsReadAsTheyShow_data();
  void PanelsReadAsTheyShow();
  void ControlsCarryTheirNames_data();
  void ControlsCarryTheirNames();
  void ProgressBarReportsItsValue();

private:
  // Holds the source image and the "out" destination folder for every test in the class.
  QTemporaryDir m_dir;
  AllDrives m_drives;
  // Its on_reading hook is how the tests act in the middle of a run.
  vavizi::testing::ScriptedClock m_clock;
  vavizi::testing::DialogAnswerer m_answerer;
};

void AccessibilityTest::initTestCase()
{
  // Once for the whole test run, before any window exists.
  vavizi::PrepareApplication(*qApp);
  QDir().mkpath(m_dir.filePath("out"));
  // Written once and shared by every test function.
  vavizi::testing::WriteFile(m_dir.filePath("disc.iso"), vavizi::testing::MakeIsoData(200));
}

void AccessibilityTest::init()
{
  // Relative names such as "disc.iso" resolve against the scratch folder.
  QDir::setCurrent(m_dir.path());
  // A fresh clock and answerer, so hooks set by an earlier test can't fire in this one.
  m_clock = vavizi::testing::ScriptedClock();
  m_answerer.Reset();
  TForm1::Services services;
  services.clock = &m_clock;
  services.drive_space = &m_drives;
  // The windows are made anew for each test, with the scripted clock and drive space, and torn
  // down in cleanup.
  vavizi::CreateWindows(services);
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
  // Converted files land in the scratch folder.
  Form1->ui->DirectoryListBox2->SetDirectory(m_dir.filePath("out").toStdString());
}

void AccessibilityTest::cleanup()
{
  // The answerer stops before the windows it answers are destroyed.
  m_answerer.Stop();
  vavizi::DestroyWindows();
  QDir(m_dir.filePath("out")).removeRecursively();
  // removeRecursively takes the folder itself too, so it is made again empty for the next test.
  QDir().mkpath(m_dir.filePath("out"));
  QDir::setCurrent(QDir::tempPath());
}

void AccessibilityTest::PanelsReadAsTheyShow_data()
{
  QTest::addColumn<QString>("panel");
  QTest::addColumn<int>("role");
  // The names of what labels it: the heading of the group box it stands in, the panel beside it.
  QTest::addColumn<QStringList>("labels");

  // The role every panel but the message panel reads as.
  const int text = QAccessible::StaticText;
  const QString source = QStringLiteral("変換対象ファイル");
  const QString destination = QStringLiteral("変換後格納フォルダ");
  // The message panel has no label and reads as a status bar.
  QTest::newRow("message") << "Panel1" << static_cast<int>(QAccessible::StatusBar) << QStringList();
  QTest::newRow("percentage") << "Panel4" << text << QStringList{"変換経過表示バー"};
  QTest::newRow("size") << "Panel6" << text << QStringList{source, "ﾌｧｲﾙｻｲｽﾞ"};
  QTest::newRow("date") << "Panel8" << text << QStringList{source, "日　　付"};
  QTest::newRow("time") << "Panel10" << text << QStringList{source, "時　　間"};
  QTest::newRow("sector size") << "Panel12" << text << QStringList{source, "ｾｸﾀｻｲｽﾞ"};
  // The free-space panels are labelled only by the heading of their group box, with no panel
  // beside them.
  QTest::newRow("source free space") << "Panel13" << text << QStringList{source};
  QTest::newRow("destination free space") << "Panel14" << text << QStringList{destination};
  QTest::newRow("remaining time") << "Panel16" << text << QStringList{"変換残り時間"};
  QTest::newRow("size label") << "Panel5" << text << QStringList{source};
  // An empty list means no Label relation may be reported at all.
  QTest::newRow("remaining time label") << "Panel15" << text << QStringList();
}

// Read at the 40th sector of a run, when every panel has something to say.
void AccessibilityTest::PanelsReadAsTheyShow()
{
  QFETCH(QString, panel);
  QFETCH(int, role);
  QFETCH(QStringList, labels);
  // Found by object name among the main window's children.
  auto* shown = Form1->findChild<vavizi::Panel*>(panel);
  QVERIFY(shown);
  vavizi::testing::ClickSourceFile("disc.iso");
  std::optional<PanelReading> reading;
  // The reading is taken inside the run, at its 40th clock reading, while the panels show the
  // run's figures.
  m_clock.on_reading = [&](int count)
  {
    if (count != 40)
      return;
    QAccessibleInterface* accessible = Accessible(shown);
    reading = PanelReading{accessible->role(), accessible->text(QAccessible::Name), shown->Text(),
                           LabelNames(shown)};
  };
  // Started before the click, since the whole run happens inside it.
  m_answerer.Start();
  // Over the test's own run the size, date and time panels are still filled.
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);

  // Empty if the run never reached its 40th reading.
  QVERIFY(reading);
  QCOMPARE(static_cast<int>(reading->role), role);
  QVERIFY2(!reading->name.isEmpty(), "a panel that shows text is read by its text");
  // The name must equal the text set, which can differ from the text drawn.
  QCOMPARE(reading->name, reading->text);
  QCOMPARE(reading->labels, labels);
}

void AccessibilityTest::ControlsCarryTheirNames_data()
{
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("role");
  QTest::addColumn<QString>("name");   // empty where the platform takes it from the content
  QTest::addColumn<QString>("label");  // the name of the control labelling it, if any

  // The label defaults to empty, and such rows skip the label check.
  const auto row = [](const char* tag, const char* window, const char* control,
                      QAccessible::Role role, const QString& name, const QString& label = {})
  { QTest::newRow(tag) << window << control << static_cast<int>(role) << name << label; };
  row("start", "Form1", "Button1", QAccessible::Button, "START->>");
  row("abort", "Form1", "Button2", QAccessible::Button, "変換中止");
  row("close", "Form1", "BitBtn1", QAccessible::Button, "閉じる(C)");
  row("files", "Form1", "FileListBox1", QAccessible::List, "ファイル名(*.KEB,*.ISO,*.IMG)");
  row("source folders", "Form1", "DirectoryListBox1", QAccessible::List,
      "変換対象ファイルのフォルダ");
  row("destination folders", "Form1", "DirectoryListBox2", QAccessible::List, "変換後格納フォルダ");
  // The combo boxes take their name from their content, so only non-emptiness is checked, and
  // their name comes through the label relation instead.
  row("source drives", "Form1", "DriveComboBox1", QAccessible::ComboBox, "",
      "変換対象ファイルのドライブ");
  row("destination drives", "Form1", "DriveComboBox2", QAccessible::ComboBox, "",
      "変換後格納フォルダのドライブ");
  row("progress bar", "Form1", "ProgressBar1", QAccessible::ProgressBar, "変換経過表示バー");
  row("description", "Form3", "Edit1", QAccessible::EditableText, "RID 説明（１２６byteまで)");
  row("description start", "Form3", "Button1", QAccessible::Button, "変換開始");
  row("description cancel", "Form3", "Button2", QAccessible::Button, "変換中止");
  row("version OK", "AboutBox", "OKButton", QAccessible::Button, "OK");
}

void AccessibilityTest::ControlsCarryTheirNames()
{
  QFETCH(QString, window);
  QFETCH(QString, control);
  QFETCH(int, role);
  QFETCH(QString, name);
  QFETCH(QString, label);
  // Any window name other than the two given falls to AboutBox.
  QWidget* parent = window == "Form1"   ? static_cast<QWidget*>(Form1)
                    : window == "Form3" ? static_cast<QWidget*>(Form3)
                                        : static_cast<QWidget*>(AboutBox);
  auto* widget = parent->findChild<QWidget*>(control);
  QVERIFY(widget);
  QAccessibleInterface* accessible = Accessible(widget);
  QVERIFY(accessible);
  QCOMPARE(static_cast<int>(accessible->role()), role);
  // An empty expected name only requires that some name is reported.
  if (!name.isEmpty())
    QCOMPARE(accessible->text(QAccessible::Name), name);
  else
    QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
  if (!label.isEmpty())
    QCOMPARE(LabelNames(widget), QStringList{label});
}

void AccessibilityTest::ProgressBarReportsItsValue()
{
  // The one value interface is kept and read live before, during and after the run.
  QAccessibleValueInterface* value = Accessible(Form1->ui->ProgressBar1)->valueInterface();
  QVERIFY(value);
  // Before any run, the bar stands at 0 within 0 to 100.
  QCOMPARE(value->currentValue().toInt(), 0);
  QCOMPARE(value->minimumValue().toInt(), 0);
  QCOMPARE(value->maximumValue().toInt(), 100);

  vavizi::testing::ClickSourceFile("disc.iso");
  std::optional<int> mid_run;
  m_clock.on_reading = [&](int count)
  {
    if (count == 40)
      mid_run = value->currentValue().toInt();
  };
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  // The run must have finished with its success message before its end value means anything.
  QVERIFY(Form1->ui->Panel1->Text().endsWith(QStringLiteral("が出来ました")));
  QVERIFY(mid_run);
  // Strictly between the ends shows progress reached the reader mid-run; a failure prints the
  // value read.
  QVERIFY2(*mid_run > 0 && *mid_run < 100, qPrintable(QString::number(*mid_run)));
  // A finished run leaves the bar at its maximum.
  QCOMPARE(value->currentValue().toInt(), 100);
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
