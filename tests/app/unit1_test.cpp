// The main window driven as a person drives it: select a file, press the start button, answer the
// questions and the description dialog, abort, close; with the layout checked against its table.
#include "Unit1.h"

#include "Unit2.h"
#include "Unit3.h"
#include "application.h"
#include "ui_Unit1.h"
#include "ui_Unit3.h"
#include "window_test_support.h"

#include "core/keb_format.h"
#include "core/messages.h"
#include "platform/drive_space.h"
#include "platform/window_state_location.h"
#include "support/image_builder.h"
#include "support/keb_header_bytes.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/panel.h"

#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest>

#include <fstream>
#include <functional>
#include <map>
#include <optional>

using vavizi::testing::BoxSeen;
using vavizi::testing::Bytes;
using vavizi::testing::DescriptionExit;
using vavizi::testing::DialogAnswerer;
using vavizi::testing::ReadFile;
using vavizi::testing::ScriptedClock;
using vavizi::testing::WriteFile;

namespace
{

// Free space by drive letter; a drive not in the table cannot report.
class FakeDriveSpace : public vavizi::DriveSpace
{
public:
  std::int64_t FreeBytes(char letter) override
  {
    const auto found = bytes.find(static_cast<char>(std::tolower(letter)));
    return found == bytes.end() ? -1 : found->second;
  }
  std::map<char, std::int64_t> bytes;
};

}  // namespace

class Unit1Test : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void layout_data();
  void layout();
  void startupFillsFreeSpace();
  void kebToIsoFromTheWindow();
  void isoToKebThroughTheDescriptionDialog();
  void cancelledDescriptionLeavesTheDestination();
  void duringARun();
  void abortMidRun();
  void closeBoxDuringARunSavesAndFinishes();
  void closeBoxRefusedWhileTheDescriptionWaits();
  void titleBelongsToTheMainWindow();
  void titleIsSetOnlyWhenItChanges();
  void exceptionBoxIsCaptionedWithTheApplicationTitle();
  void vanishedFileClearsTheInformation();
  void nothingSelected();

private:
  void SelectSource(const QString& name);
  [[nodiscard]] QString Message() const { return Form1->ui->Panel1->Text(); }

  QTemporaryDir m_dir;
  QString m_in;
  QString m_out;
  FakeDriveSpace m_space;
  ScriptedClock m_clock;
  DialogAnswerer m_answerer;
};

void Unit1Test::initTestCase()
{
  vavizi::PrepareApplication(*qApp);
  m_in = m_dir.filePath("in");
  m_out = m_dir.filePath("out");
  QDir().mkpath(m_in);
  QDir().mkpath(m_out);
  qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
}

void Unit1Test::init()
{
  QDir(m_in).removeRecursively();
  QDir(m_out).removeRecursively();
  QDir().mkpath(m_in);
  QDir().mkpath(m_out);
  QDir::setCurrent(m_in);
  m_space.bytes = {{'c', 5'000'000'000'000}};
  m_clock = ScriptedClock();
  m_answerer.Reset();

  TForm1::Services services;
  services.clock = &m_clock;
  services.drive_space = &m_space;
  vavizi::CreateWindows(services);
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
  Form1->ui->DirectoryListBox2->SetDirectory(m_out.toStdString());
}

void Unit1Test::cleanup()
{
  m_answerer.Stop();
  vavizi::DestroyWindows();
  QDir::setCurrent(QDir::tempPath());

  // Every question of the program is captioned "確認", shows no icon on the box or its buttons,
  // and its buttons read as on a Japanese desktop (Qt's own translation).
  const QStringList yes_no = {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")};
  for (const BoxSeen& box : m_answerer.boxes)
  {
    QCOMPARE(box.title, QStringLiteral("確認"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QVERIFY2(!box.button_icons, qPrintable(box.text));
    QCOMPARE(box.buttons, yes_no);
  }
}

void Unit1Test::SelectSource(const QString& name)
{
  Form1->ui->DirectoryListBox1->SetDirectory(m_in.toStdString());
  vavizi::testing::ClickSourceFile(name);
  QCOMPARE(Form1->ui->FileListBox1->FileName(), (m_in + "/" + name).toStdString());
}

void Unit1Test::layout_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("hint");

  const QString none;
  QTest::newRow("Button1") << "Button1" << QRect(384, 112, 81, 49) << "START->>"
                           << "変換開始ボタン";
  QTest::newRow("Panel1") << "Panel1" << QRect(8, 304, 465, 41) << ""
                          << "ﾒｯｾｰｼﾞ表示";
  QTest::newRow("Panel2") << "Panel2" << QRect(8, 280, 137, 25) << "変換経過表示バー" << none;
  QTest::newRow("GroupBox1") << "GroupBox1" << QRect(0, 8, 385, 265) << "変換対象ファイル" << none;
  QTest::newRow("Panel3") << "Panel3" << QRect(216, 40, 161, 17) << "ファイル名(*.KEB,*.ISO,*.IMG)"
                          << none;
  QTest::newRow("Panel5") << "Panel5" << QRect(216, 160, 65, 25) << "ﾌｧｲﾙｻｲｽﾞ" << none;
  QTest::newRow("Panel6") << "Panel6" << QRect(280, 160, 97, 25) << "" << none;
  QTest::newRow("Panel7") << "Panel7" << QRect(216, 208, 65, 25) << "日　　付" << none;
  QTest::newRow("Panel8") << "Panel8" << QRect(280, 208, 97, 25) << "" << none;
  QTest::newRow("Panel9") << "Panel9" << QRect(216, 232, 65, 25) << "時　　間" << none;
  QTest::newRow("Panel10") << "Panel10" << QRect(280, 232, 97, 25) << "" << none;
  QTest::newRow("Panel11") << "Panel11" << QRect(216, 184, 65, 25) << "ｾｸﾀｻｲｽﾞ" << none;
  QTest::newRow("Panel12") << "Panel12" << QRect(280, 184, 97, 25) << "" << none;
  QTest::newRow("Panel13") << "Panel13" << QRect(216, 8, 161, 25) << "空 5,000,000,000KByte"
                           << "ﾄﾞﾗｲﾌﾞ空き容量";
  QTest::newRow("DriveComboBox1") << "DriveComboBox1" << QRect(8, 24, 201, 18) << none << none;
  QTest::newRow("DirectoryListBox1")
      << "DirectoryListBox1" << QRect(8, 48, 201, 217) << none << none;
  QTest::newRow("FileListBox1") << "FileListBox1" << QRect(216, 64, 161, 97) << none << none;
  QTest::newRow("GroupBox2") << "GroupBox2" << QRect(464, 8, 217, 265) << "変換後格納フォルダ"
                             << none;
  QTest::newRow("Panel14") << "Panel14" << QRect(8, 40, 201, 25) << "空 5,000,000,000KByte"
                           << "ﾄﾞﾗｲﾌﾞ空き容量";
  QTest::newRow("DriveComboBox2") << "DriveComboBox2" << QRect(472, 24, 201, 18) << none << none;
  QTest::newRow("DirectoryListBox2")
      << "DirectoryListBox2" << QRect(472, 72, 201, 193) << none << none;
  QTest::newRow("ProgressBar1") << "ProgressBar1" << QRect(208, 283, 265, 17) << none
                                << "変換経過表示バー";
  QTest::newRow("Panel4") << "Panel4" << QRect(144, 280, 65, 25) << "" << none;
  QTest::newRow("BitBtn1") << "BitBtn1" << QRect(528, 296, 97, 41) << "閉じる(&C)" << none;
  QTest::newRow("Panel15") << "Panel15" << QRect(384, 168, 81, 25) << "変換残り時間" << none;
  QTest::newRow("Panel16") << "Panel16" << QRect(384, 192, 81, 25) << "" << none;
  QTest::newRow("Button2") << "Button2" << QRect(392, 224, 65, 33) << "変換中止" << none;
}

void Unit1Test::layout()
{
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  QFETCH(QString, hint);

  QCOMPARE(Form1->centralWidget()->size(), QSize(680, 356));
  auto* widget = Form1->findChild<QWidget*>(name);
  QVERIFY(widget);
  QCOMPARE(widget->geometry(), geometry);
  QCOMPARE(widget->toolTip(), hint.isNull() ? QString() : hint);
  if (text.isNull())
    return;
  if (auto* panel = qobject_cast<vavizi::Panel*>(widget))
    QCOMPARE(panel->Text(), text);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    QCOMPARE(button->text(), text);
  else if (auto* group = qobject_cast<QGroupBox*>(widget))
    QCOMPARE(group->title(), text);
}

void Unit1Test::startupFillsFreeSpace()
{
  // Shown once already by init(): both selectors reported their drive.
  QCOMPARE(Form1->State().destination_free_space, 5'000'000'000);
  QVERIFY(Form1->ui->Button2->isHidden());
  QCOMPARE(Form1->Title(), std::string("VAVIZI"));
  QVERIFY(!Form3->isVisible());
  QVERIFY(!AboutBox->isVisible());

  m_space.bytes.clear();  // the drive can no longer report
  emit Form1->ui->DriveComboBox2->Change();
  QCOMPARE(Form1->ui->Panel14->Text(), QStringLiteral("空 0KByte"));
  QCOMPARE(Form1->State().destination_free_space, 0);
}

void Unit1Test::kebToIsoFromTheWindow()
{
  const Bytes data = vavizi::testing::Pattern(284 * 2048, 5);
  Bytes keb = vavizi::testing::KebHeaderBytes(vavizi::keb::Form::Plain, 300 * 2048, "");
  keb.insert(keb.end(), data.begin(), data.end());
  WriteFile(m_in + "/disc.keb", keb);

  SelectSource("disc.keb");
  QCOMPARE(Form1->ui->Panel6->Text(), QStringLiteral("582,144Byte"));
  QCOMPARE(Form1->ui->Panel12->Text(), QStringLiteral("2048Byte/ｾｸﾀ"));
  QVERIFY(!Form1->ui->Panel8->Text().isEmpty());

  m_answerer.SetAnswer(vavizi::Question::Start, true);
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);

  QCOMPARE(Message(), QStringLiteral("ﾌｧｲﾙ(%1/disc.ISO)が出来ました").arg(m_out));
  QCOMPARE(m_answerer.BoxTexts(),
           QStringList{QString::fromUtf8(vavizi::QuestionText(vavizi::Question::Start))});
  Bytes expected(32768, 0);
  expected.insert(expected.end(), data.begin(), data.end());
  QVERIFY(ReadFile(m_out + "/disc.ISO") == expected);
  QCOMPARE(Form1->ui->Panel4->Text(), QStringLiteral("(100%)"));
  QCOMPARE(Form1->ui->ProgressBar1->value(), 100);
  QCOMPARE(Form1->ui->Panel6->Text(), QString());
  QCOMPARE(Form1->ui->Panel12->Text(), QString());
  QCOMPARE(Form1->State().file_selected, 0);
  QVERIFY(Form1->ui->FileListBox1->selectedItems().isEmpty());
  QCOMPARE(Form1->Title(), std::string("VAVIZI"));
  QVERIFY(Form1->ui->Button1->isEnabled());
  QVERIFY(Form1->ui->BitBtn1->isEnabled());
  QVERIFY(Form1->ui->Button2->isHidden());
}

void Unit1Test::isoToKebThroughTheDescriptionDialog()
{
  const Bytes iso = vavizi::testing::MakeIsoData(40);
  WriteFile(m_in + "/disc.iso", iso);
  SelectSource("disc.iso");
  QCOMPARE(Form3->ui->Edit1->text(), QStringLiteral("ＩＳＯｔｏRID"));
  const QString description = QStringLiteral("テスト～ disc");
  m_answerer.SetDescriptionExit(DescriptionExit::Start, description);
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);

  QCOMPARE(Message(), QStringLiteral("ﾌｧｲﾙ(%1/disc.KEB)が出来ました").arg(m_out));
  QCOMPARE(m_answerer.descriptions_offered, QStringList{QStringLiteral("ＩＳＯｔｏRID")});
  const Bytes keb = ReadFile(m_out + "/disc.KEB");
  QCOMPARE(keb.size(), std::size_t{512 + 24 * 2048});
  const std::string stored(keb.begin() + 12, keb.begin() + 12 + 14);
  QCOMPARE(QByteArray::fromStdString(stored),
           QByteArray("\x83\x65\x83\x58\x83\x67\x81\x60 disc\0", 14));
  QVERIFY(Form1->isEnabled());
  QVERIFY(!Form3->isVisible());

  // The next conversion offers the text used last.
  QCOMPARE(Form3->ui->Edit1->text(), description);
}

void Unit1Test::cancelledDescriptionLeavesTheDestination()
{
  WriteFile(m_in + "/disc.iso", vavizi::testing::MakeIsoData(40));
  const Bytes old = vavizi::testing::Pattern(1000, 1);
  for (const bool escape : {true, false})
  {
    WriteFile(m_out + "/disc.KEB", old);
    SelectSource("disc.iso");
    m_answerer.SetAnswer(vavizi::Question::Overwrite, true);
    m_answerer.SetDescriptionExit(escape ? DescriptionExit::Escape : DescriptionExit::CloseBox);
    m_answerer.Start();
    QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
    QCOMPARE(Message(), QStringLiteral("変換を中止しました"));
    QVERIFY(ReadFile(m_out + "/disc.KEB") == old);
    QCOMPARE(Form3->Tag(), 2);
    QVERIFY(Form1->isEnabled());
    QCOMPARE(Form1->State().file_selected, 1);
  }
}

void Unit1Test::duringARun()
{
  WriteFile(m_in + "/disc.iso", vavizi::testing::MakeIsoData(200));
  SelectSource("disc.iso");
  // The window as the 40th reading found it, checked once the run is over.
  struct Sample
  {
    bool start_enabled;
    bool close_enabled;
    bool abort_hidden;
    QString title;
    QString percent;
    int progress;
    QString remaining;
    bool double_clicked;
    bool running_after_double_click;
    bool shown_after_exit_command;
  };
  std::optional<Sample> sample;
  m_clock.on_reading = [&](int reading)
  {
    if (reading != 40)
      return;
    Sample now{Form1->ui->Button1->isEnabled(),
               Form1->ui->BitBtn1->isEnabled(),
               Form1->ui->Button2->isHidden(),
               QString::fromStdString(Form1->Title()),
               Form1->ui->Panel4->Text(),
               Form1->ui->ProgressBar1->value(),
               Form1->ui->Panel16->Text(),
               false,
               false,
               false};
    // A double-click in the file list and the exit command do nothing now.
    vavizi::FileListBox* list = Form1->ui->FileListBox1;
    const auto items = list->findItems("disc.iso", Qt::MatchExactly);
    now.double_clicked = !items.isEmpty();
    if (now.double_clicked)
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                         list->visualItemRect(items[0]).center());
    now.running_after_double_click = Form1->State().command_running;
    Form1->ui->K1->trigger();
    now.shown_after_exit_command = Form1->isVisible();
    sample = now;
  };
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  QVERIFY(sample);
  QVERIFY(!sample->start_enabled);
  QVERIFY(!sample->close_enabled);
  QVERIFY(!sample->abort_hidden);
  QVERIFY2(sample->title.startsWith(QStringLiteral("変換済(")), qPrintable(sample->title));
  QVERIFY2(sample->percent.startsWith("("), qPrintable(sample->percent));
  QVERIFY(sample->progress > 0);
  QVERIFY(!sample->remaining.isEmpty());
  QVERIFY(sample->double_clicked);
  QVERIFY(sample->running_after_double_click);
  QVERIFY(sample->shown_after_exit_command);
  QCOMPARE(Message(), QStringLiteral("ﾌｧｲﾙ(%1/disc.KEB)が出来ました").arg(m_out));
  QCOMPARE(ReadFile(m_out + "/disc.KEB").size(), std::size_t{512 + 184 * 2048});
  QCOMPARE(Form1->ui->Panel16->Text(), QString());
}

void Unit1Test::abortMidRun()
{
  WriteFile(m_in + "/disc.iso", vavizi::testing::MakeIsoData(200));
  SelectSource("disc.iso");
  m_clock.on_reading = [&](int reading)
  {
    if (reading == 30)
      QTest::mouseClick(Form1->ui->Button2, Qt::LeftButton);
  };
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  QCOMPARE(Message(), QStringLiteral("変換を中止しました"));
  QVERIFY(Form1->ui->Button1->isEnabled());
  QVERIFY(Form1->ui->BitBtn1->isEnabled());
  QVERIFY(Form1->ui->Button2->isHidden());
  QVERIFY2(QDir(m_out).isEmpty(), "a stopped run leaves nothing in the destination folder");
  QCOMPARE(Form1->Title(), std::string("VAVIZI"));
}

void Unit1Test::closeBoxDuringARunSavesAndFinishes()
{
  WriteFile(m_in + "/disc.iso", vavizi::testing::MakeIsoData(200));
  SelectSource("disc.iso");
  const QString state_file =
      QString::fromStdString(vavizi::ProcessWindowStateFiles(Form1->State().start_directory).path);
  QFile::remove(state_file);
  m_clock.on_reading = [&](int reading)
  {
    if (reading == 30)
      Form1->close();
  };
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  QVERIFY(!Form1->isVisible());
  QVERIFY(QFile::exists(state_file));
  QCOMPARE(Message(), QStringLiteral("ﾌｧｲﾙ(%1/disc.KEB)が出来ました").arg(m_out));
  QCOMPARE(ReadFile(m_out + "/disc.KEB").size(), std::size_t{512 + 184 * 2048});
  QFile::remove(state_file);
}

void Unit1Test::closeBoxRefusedWhileTheDescriptionWaits()
{
  WriteFile(m_in + "/disc.iso", vavizi::testing::MakeIsoData(200));
  SelectSource("disc.iso");
  const QString state_file =
      QString::fromStdString(vavizi::ProcessWindowStateFiles(Form1->State().start_directory).path);
  QFile::remove(state_file);
  std::optional<bool> closed;
  bool enabled = true;
  bool visible_after_close = false;
  m_answerer.on_shown = [&](QWidget& shown)
  {
    if (&shown != Form3 || closed)
      return;
    enabled = Form1->isEnabled();
    closed = Form1->close();
    visible_after_close = Form1->isVisible();
  };
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);

  QVERIFY(closed);
  QVERIFY(!enabled);
  QVERIFY2(!*closed, "the close box of the disabled main window is refused");
  QVERIFY(visible_after_close);
  QVERIFY2(!QFile::exists(state_file), "a refused close saves nothing");
  // The dialog's answer was taken: the run went on to its end, and the window is usable again.
  QCOMPARE(Message(), QStringLiteral("ﾌｧｲﾙ(%1/disc.KEB)が出来ました").arg(m_out));
  QVERIFY(Form1->isVisible());
  QVERIFY(Form1->isEnabled());
  QVERIFY(Form1->close());
  QVERIFY(QFile::exists(state_file));
  QFile::remove(state_file);
}

void Unit1Test::titleBelongsToTheMainWindow()
{
  WriteFile(m_in + "/disc.iso", vavizi::testing::MakeIsoData(200));
  SelectSource("disc.iso");
  QCOMPARE(Form1->windowTitle(), QStringLiteral("VAVIZI"));
  QCOMPARE(Form1->windowIconText(), QStringLiteral("VAVIZI"));

  // Captions as they stood when the description dialog showed and at the 40th reading.
  struct Captions
  {
    QString application_title;
    QString main_window;
    QString icon_text;
    QString other_window;  // the description dialog, then the version dialog opened mid-run
    QString display_name;
  };
  const auto now = [](QWidget* other)
  {
    return Captions{QString::fromStdString(Form1->Title()), Form1->windowTitle(),
                    Form1->windowIconText(), other->windowTitle(),
                    QGuiApplication::applicationDisplayName()};
  };
  std::optional<Captions> at_description;
  std::optional<Captions> mid_run;
  m_answerer.on_shown = [&](QWidget& shown)
  {
    if (&shown == Form3)
      at_description = now(Form3);
  };
  m_clock.on_reading = [&](int reading)
  {
    if (reading != 40)
      return;
    Form1->ui->N3->trigger();
    mid_run = now(AboutBox);
  };
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  QCOMPARE(Message(), QStringLiteral("ﾌｧｲﾙ(%1/disc.KEB)が出来ました").arg(m_out));

  QVERIFY(at_description);
  QCOMPARE(at_description->application_title, QStringLiteral("変換済( 0%)残     "));
  QCOMPARE(at_description->main_window, QStringLiteral("VAVIZI — 変換済( 0%)残     "));
  QCOMPARE(at_description->icon_text, QStringLiteral("変換済( 0%)残     "));
  QCOMPARE(at_description->other_window, QStringLiteral("変換開始時の説明入力"));
  QVERIFY(mid_run);
  QVERIFY2(mid_run->application_title.startsWith(QStringLiteral("変換済(")),
           qPrintable(mid_run->application_title));
  QVERIFY(mid_run->application_title != at_description->application_title);
  QCOMPARE(mid_run->main_window, QStringLiteral("VAVIZI — ") + mid_run->application_title);
  QCOMPARE(mid_run->icon_text, mid_run->application_title);
  QCOMPARE(mid_run->other_window, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  // Desktops add the display name to every window's caption: it stays the program's name.
  QCOMPARE(at_description->display_name, QStringLiteral("VAVIZI"));
  QCOMPARE(mid_run->display_name, QStringLiteral("VAVIZI"));

  // After the run: the program's name alone, and the version dialog still its own caption.
  QCOMPARE(Form1->Title(), std::string("VAVIZI"));
  QCOMPARE(Form1->windowTitle(), QStringLiteral("VAVIZI"));
  QCOMPARE(Form1->windowIconText(), QStringLiteral("VAVIZI"));
  QVERIFY(AboutBox->isVisible());
  QCOMPARE(AboutBox->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  QCOMPARE(Form3->windowTitle(), QStringLiteral("変換開始時の説明入力"));
  QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("VAVIZI"));
}

void Unit1Test::titleIsSetOnlyWhenItChanges()
{
  // Counts the changes of the main window's title and icon text as the window system hears them.
  struct Counter : QObject
  {
    int titles = 0;
    int icon_texts = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
      titles += event->type() == QEvent::WindowTitleChange ? 1 : 0;
      icon_texts += event->type() == QEvent::IconTextChange ? 1 : 0;
      return false;
    }
  } counter;
  Form1->installEventFilter(&counter);
  for (int second = 0; second < 100; ++second)
    Form1->SetTitle("VAVIZI");
  QCOMPARE(counter.titles, 0);
  QCOMPARE(counter.icon_texts, 0);
  for (int second = 0; second < 100; ++second)
    Form1->SetTitle("変換済( 42%)残 01:23");
  QCOMPARE(counter.titles, 1);
  QCOMPARE(counter.icon_texts, 1);
  QCOMPARE(Form1->windowTitle(), QStringLiteral("VAVIZI — 変換済( 42%)残 01:23"));
  Form1->SetTitle("VAVIZI");
  QCOMPARE(counter.titles, 2);
  QCOMPARE(Form1->windowTitle(), QStringLiteral("VAVIZI"));
  Form1->removeEventFilter(&counter);
}

void Unit1Test::exceptionBoxIsCaptionedWithTheApplicationTitle()
{
  WriteFile(m_in + "/disc.iso", vavizi::testing::MakeIsoData(200));
  SelectSource("disc.iso");
  QString title_mid_run;
  m_clock.on_reading = [&](int reading)
  {
    if (reading != 40)
      return;
    title_mid_run = QString::fromStdString(Form1->Title());
    vavizi::ShowException("mid-run failure");
  };
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  vavizi::ShowException("idle failure");

  // The answerer closed both error boxes; they are no questions, so they leave its record here.
  QStringList captions;
  for (qsizetype i = m_answerer.boxes.size() - 1; i >= 0; --i)
  {
    const BoxSeen& box = m_answerer.boxes[i];
    if (box.text.endsWith(QStringLiteral(" failure")))
    {
      captions.prepend(box.text + ": " + box.title);
      m_answerer.boxes.removeAt(i);
    }
  }
  QVERIFY2(title_mid_run.startsWith(QStringLiteral("変換済(")), qPrintable(title_mid_run));
  QCOMPARE(captions, QStringList({"mid-run failure: " + title_mid_run, "idle failure: VAVIZI"}));
}

void Unit1Test::vanishedFileClearsTheInformation()
{
  WriteFile(m_in + "/a.iso", Bytes(4096, 0));
  WriteFile(m_in + "/b.iso", Bytes(2352, 0));
  SelectSource("a.iso");
  QCOMPARE(Form1->ui->Panel6->Text(), QStringLiteral("4,096Byte"));
  QFile::remove(m_in + "/b.iso");
  const auto items = Form1->ui->FileListBox1->findItems("b.iso", Qt::MatchExactly);
  QCOMPARE(items.size(), 1);
  QTest::mouseClick(Form1->ui->FileListBox1->viewport(), Qt::LeftButton, {},
                    Form1->ui->FileListBox1->visualItemRect(items[0]).center());
  QCOMPARE(Form1->ui->Panel6->Text(), QString());
  QCOMPARE(Form1->State().file_selected, 0);
}

void Unit1Test::nothingSelected()
{
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  QCOMPARE(Message(), QStringLiteral("ファイルが選択されていません"));
  QCOMPARE(Form1->ui->Panel4->Text(), QString());
}

QTEST_MAIN(Unit1Test)
#include "unit1_test.moc"
