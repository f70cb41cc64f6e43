// The main window driven as a person drives it: select a file, press the start button, answer each
// question Yes or No and the description dialog, abort, close; a destination drive without room
// and a disk that fills in the middle of a run; with the layout checked against its table.
#include "Unit1.h"

#include "Unit2.h"
#include "Unit3.h"
#include "application.h"
#include "ui_Unit1.h"
#include "ui_Unit3.h"
#include "window_test_support.h"

#include "core/keb_format.h"
#include "core/messages.h"
#include "core/sector_layout.h"
#include "platform/system_file_system.h"
#include "platform/drive_space.h"
#include "platform/window_state_location.h"
#include "support/image_builder.h"
#include "support/keb_header_bytes.h"
#include "support/write_limited_file_system.h"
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
  // Looks the letter up in lower case, so 'C' and 'c' both find the entry init() stores under 'c'.
  // A letter missing from the map returns -1, which the window shows as "空 0KByte" (see
  // startupFillsFreeSpace).
  std::int64_t FreeBytes(char letter) override
  {
    const auto found = bytes.find(static_cast<char>(std::tolower(letter)));
    return found == bytes.end() ? -1 : found->second;
  }
  // Free bytes per drive letter. init() resets it to drive c alone with 5'000'000'000'000 bytes,
  // and the window shows that as 5,000,000,000 KByte.
  std::map<char, std::int64_t> bytes;
};

// The sources the question cases convert: an ISO image, a 2352-byte CD-ROM XA image (the raw
// question), each also with data in its system area (the system-area question), and a KEB image.
enum class Source
{
  Iso,
  // Same data as Iso, except that FilesOf sets one non-zero byte inside the first 16 sectors. That
  // byte is what makes the run ask the system-area question.
  IsoWithBootData,
  Xa,
  XaWithBootData,
  Keb,
};

// What a run leaves at the destination.
enum class Left
{
  // The destination folder is empty after the run; questionsAndAnswers compares Left() with an
  // empty list.
  Nothing,
  OldImage,  // the image that stood there before, unchanged
  PlainKeb,  // the plain KEB image of the source's user data
  RawKeb,    // the raw KEB image of the source's whole sectors
  IsoImage,  // the ISO image of the KEB image
};

using vavizi::Question;
// Short names that keep the ANSWER_CASES rows on one line each.
constexpr Question OVERWRITE = Question::Overwrite;
constexpr Question START = Question::Start;
constexpr Question RAW = Question::RawSectors;
constexpr Question SYSTEM_AREA = Question::SystemArea;

// An image stands at the destination when the overwrite question is asked. A run that makes a KEB
// image shows the description dialog; one that stops does so before it.
struct AnswerCase
{
  // Used as the QTest row name, so a failure names its case.
  const char* name;
  Source source;
  std::vector<Question> yes;    // answered Yes; every other question No
  std::vector<Question> asked;  // in this order
  // Decides both the expected listing of the destination folder and its expected bytes.
  Left left;
};

// Each row asks for an old image at the destination only when its asked list contains OVERWRITE. A
// KEB source with no old image is asked START, while a row that is asked OVERWRITE is not asked
// START. A No to RAW still converts, producing a plain image, but a No to SYSTEM_AREA leaves
// Nothing, even after a Yes to RAW.
const AnswerCase ANSWER_CASES[] = {
    {"RawYes", Source::Xa, {RAW}, {RAW}, Left::RawKeb},
    {"RawNo", Source::Xa, {}, {RAW}, Left::PlainKeb},
    {"SystemAreaYes", Source::IsoWithBootData, {SYSTEM_AREA}, {SYSTEM_AREA}, Left::PlainKeb},
    {"SystemAreaNo", Source::IsoWithBootData, {}, {SYSTEM_AREA}, Left::Nothing},
    {"RawNoThenSystemAreaYes",
     Source::XaWithBootData,
     {SYSTEM_AREA},
     {RAW, SYSTEM_AREA},
     Left::PlainKeb},
    {"RawYesThenSystemAreaNo", Source::XaWithBootData, {RAW}, {RAW, SYSTEM_AREA}, Left::Nothing},
    {"OverwriteYes", Source::Iso, {OVERWRITE}, {OVERWRITE}, Left::PlainKeb},
    {"OverwriteNo", Source::Iso, {}, {OVERWRITE}, Left::OldImage},
    {"OverwriteYesAsksNoStartQuestion", Source::Keb, {OVERWRITE}, {OVERWRITE}, Left::IsoImage},
    {"OverwriteNoToAnIso", Source::Keb, {}, {OVERWRITE}, Left::OldImage},
    {"StartNo", Source::Keb, {}, {START}, Left::Nothing},
};

// The source of a case, and the image a finished run makes of it.
struct CaseFiles
{
  QString name;
  QString destination;
  Bytes source;
  // What a finished run should write. Rows whose left is Nothing or OldImage never compare against
  // it.
  Bytes made;
};

// Every source is built from the same 40-sector ISO data, so each expected image can be worked out
// here. A plain KEB is a 512-byte header followed by sectors 16 to 39: 24 x 2048 = 49,152 bytes
// after the header.
CaseFiles FilesOf(const AnswerCase& answer_case)
{
  using vavizi::testing::DEFAULT_DESCRIPTION_CP932;
  using vavizi::testing::KebHeaderBytes;
  Bytes iso = vavizi::testing::MakeIsoData(40);
  // Offset 3 x 2048 + 100 = 6,244 lies inside the first 16 sectors (32,768 bytes), the part that a
  // plain image leaves out.
  if (answer_case.source == Source::IsoWithBootData || answer_case.source == Source::XaWithBootData)
    iso[3 * 2048 + 100] = 0x42;
  Bytes plain_keb = KebHeaderBytes(vavizi::keb::Form::Plain, 40 * 2048, DEFAULT_DESCRIPTION_CP932);
  // Drops the first 32,768 bytes, which are 16 sectors of 2048 bytes.
  plain_keb.insert(plain_keb.end(), iso.begin() + 32768, iso.end());

  switch (answer_case.source)
  {
    case Source::Iso:
    case Source::IsoWithBootData:
      return {"disc.iso", "disc.KEB", iso, plain_keb};
    case Source::Xa:
    case Source::XaWithBootData:
    {
      // Wraps each 2048-byte sector in SECTOR_LAYOUTS[3]. The raw image below takes sectors 2352
      // bytes apart, so this is the 2352-byte form.
      const Bytes xa = vavizi::testing::WrapInLayout(iso, vavizi::SECTOR_LAYOUTS[3]);
      // Only the RawYes row expects a raw image; every other XA row expects the plain image or
      // nothing.
      if (answer_case.left != Left::RawKeb)
        return {"disc.img", "disc.KEB", xa, plain_keb};
      Bytes raw_keb = KebHeaderBytes(vavizi::keb::Form::Raw, 40 * 2048, DEFAULT_DESCRIPTION_CP932);
      const Bytes block = vavizi::testing::RawBlockBytes(40);
      raw_keb.insert(raw_keb.end(), block.begin(), block.end());
      // The raw image keeps whole 2352-byte sectors from sector 16 on (24 x 2352 = 56,448 bytes),
      // placed after the header and RawBlockBytes(40).
      raw_keb.insert(raw_keb.end(), xa.begin() + 16 * 2352, xa.end());
      return {"disc.img", "disc.KEB", xa, raw_keb};
    }
    case Source::Keb:
      // Falls through to the KEB case built below the switch.
      break;
  }
  // The KEB source holds 24 sectors of pattern data behind a header that declares 40 sectors and
  // an empty description. The ISO made from it is 16 zero sectors followed by that data: 32,768 +
  // 49,152 = 81,920 bytes.
  const Bytes data = vavizi::testing::Pattern(24 * 2048, 7);
  Bytes keb = KebHeaderBytes(vavizi::keb::Form::Plain, 40 * 2048, "");
  keb.insert(keb.end(), data.begin(), data.end());
  Bytes image(32768, 0);
  image.insert(image.end(), data.begin(), data.end());
  return {"disc.keb", "disc.ISO", keb, image};
}

}  // namespace

// Each slot runs on windows that init() creates anew with the destination browser in m_out.
// cleanup() tears them down and checks every box the answerer recorded.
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
  void questionsAndAnswers_data();
  void questionsAndAnswers();
  void fullDestinationDriveIsRefused();
  void writeErrorLeavesNoImage_data();
  void writeErrorLeavesNoImage();

private:
  // What the window runs against, as init() gives it.
  [[nodiscard]] TForm1::Services Services();
  // The windows made anew over `services`, as at the program's start.
  void Restart(const TForm1::Services& services);
  // Opens m_in in the source browser and clicks `name` there, then checks that the window took the
  // full path as its file.
  void SelectSource(const QString& name);
  // The files in the destination folder, hidden ones included.
  [[nodiscard]] QStringList Left() const;
  // The window between runs: buttons back, abort button hidden, the title the program's name.
  void CheckIdle() const;
  [[nodiscard]] QString Message() const { return Form1->ui->Panel1->Text(); }

  // Root of the in, out and config folders; it is removed when the test object goes.
  QTemporaryDir m_dir;
  QString m_in;
  QString m_out;
  // Handed to the window through Services(), so the free-space panels and the room check read this
  // table.
  FakeDriveSpace m_space;
  // Its on_reading hook runs at each reading of a conversion, which is where tests act mid-run.
  ScriptedClock m_clock;
  // Answers each box while it is started: questions listed with SetAnswer get Yes, the rest No. It
  // records box texts and offered descriptions.
  DialogAnswerer m_answerer;
  // The system's files, whose outputs take the header and 10 sectors and a little more.
  std::unique_ptr<vavizi::FileSystem> m_system_files = vavizi::MakeSystemFileSystem();
  // Declared after m_system_files, so the reference it holds is already built. The limit is 512 +
  // 20,480 + 100 = 21,092 bytes, well below the 512 + 24 x 2048 = 49,664 bytes that a 40-sector
  // plain image needs, so a run fails partway.
  vavizi::testing::WriteLimitedFileSystem m_write_limited{*m_system_files, 512 + 10 * 2048 + 100};
};

void Unit1Test::initTestCase()
{
  vavizi::PrepareApplication(*qApp);
  m_in = m_dir.filePath("in");
  m_out = m_dir.filePath("out");
  QDir().mkpath(m_in);
  QDir().mkpath(m_out);
  // Points the state file at m_dir/config, so closing a window never writes outside the temporary
  // folder.
  qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
}

void Unit1Test::init()
{
  // Every test starts with empty in and out folders, which Left() and the QDir isEmpty checks rely
  // on.
  QDir(m_in).removeRecursively();
  QDir(m_out).removeRecursively();
  QDir().mkpath(m_in);
  QDir().mkpath(m_out);
  // The window reads its start directory when it is created, so this has to come before
  // CreateWindows.
  QDir::setCurrent(m_in);
  // Assigning replaces the whole table, which also undoes the letters set by
  // fullDestinationDriveIsRefused.
  m_space.bytes = {{'c', 5'000'000'000'000}};
  m_clock = ScriptedClock();
  m_answerer.Reset();

  vavizi::CreateWindows(Services());
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
  Form1->ui->DirectoryListBox2->SetDirectory(m_out.toStdString());
}

// Only the clock and drive space are set; files stays as TForm1::Services default-constructs it.
// writeErrorLeavesNoImage adds the write-limited files on top.
TForm1::Services Unit1Test::Services()
{
  TForm1::Services services;
  services.clock = &m_clock;
  services.drive_space = &m_space;
  return services;
}

// The old windows go first, so Form1 refers to the new one. The destination is set again because a
// new window starts outside m_out.
void Unit1Test::Restart(const TForm1::Services& services)
{
  vavizi::DestroyWindows();
  vavizi::CreateWindows(services);
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
  Form1->ui->DirectoryListBox2->SetDirectory(m_out.toStdString());
}

QStringList Unit1Test::Left() const
{
  // Hidden and system files are listed too, so anything left over by a failed or stopped write is
  // caught.
  return QDir(m_out).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void Unit1Test::CheckIdle() const
{
  QVERIFY(Form1->ui->Button1->isEnabled());
  QVERIFY(Form1->ui->BitBtn1->isEnabled());
  QVERIFY(Form1->ui->Button2->isHidden());
  QVERIFY(Form1->isEnabled());
  QCOMPARE(Form1->Title(), std::string("VAVIZI"));
}

void Unit1Test::cleanup()
{
  // Stops the answerer before the windows it answers are destroyed.
  m_answerer.Stop();
  vavizi::DestroyWindows();
  // Moves the working directory out of m_in, which the next init() deletes and creates again.
  QDir::setCurrent(QDir::tempPath());

  // Every question of the program is captioned "確認", shows no icon on the box or its buttons,
  // and its buttons read as on a Japanese desktop (Qt's own translation).
  const QStringList yes_no = {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")};
  // Only boxes still in the record are checked. exceptionBoxIsCaptionedWithTheApplicationTitle
  // removes its error boxes, whose caption is the application title rather than "確認".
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

  // A null QString means "not checked" for text and "no tooltip" for hint. The "" rows are empty
  // but not null, so their text is compared.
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
  // 5'000'000'000'000 bytes from init() divided by 1000 gives the 5,000,000,000 shown.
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

  // The client area size is checked on every row, so a resized window fails each row.
  QCOMPARE(Form1->centralWidget()->size(), QSize(680, 356));
  auto* widget = Form1->findChild<QWidget*>(name);
  QVERIFY(widget);
  QCOMPARE(widget->geometry(), geometry);
  // A null hint requires the tooltip to be empty.
  QCOMPARE(widget->toolTip(), hint.isNull() ? QString() : hint);
  if (text.isNull())
    return;
  // The text is read through whichever accessor the widget's type has; a widget of any other type
  // has only its geometry and tooltip checked.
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

  // With the table empty, FreeBytes returns -1 for every drive; the panel then shows 0 KByte and
  // the stored free space is 0.
  m_space.bytes.clear();  // the drive can no longer report
  // Emitting Change makes the window query the drive again, as a drive pick would.
  emit Form1->ui->DriveComboBox2->Change();
  QCOMPARE(Form1->ui->Panel14->Text(), QStringLiteral("空 0KByte"));
  QCOMPARE(Form1->State().destination_free_space, 0);
}

void Unit1Test::kebToIsoFromTheWindow()
{
  // The header declares 300 sectors, and 300 - 16 = 284 sectors of data follow it. The file is 512
  // + 284 x 2048 = 582,144 bytes, which Panel6 shows.
  const Bytes data = vavizi::testing::Pattern(284 * 2048, 5);
  Bytes keb = vavizi::testing::KebHeaderBytes(vavizi::keb::Form::Plain, 300 * 2048, "");
  keb.insert(keb.end(), data.begin(), data.end());
  WriteFile(m_in + "/disc.keb", keb);

  SelectSource("disc.keb");
  QCOMPARE(Form1->ui->Panel6->Text(), QStringLiteral("582,144Byte"));
  QCOMPARE(Form1->ui->Panel12->Text(), QStringLiteral("2048Byte/ｾｸﾀ"));
  QVERIFY(!Form1->ui->Panel8->Text().isEmpty());

  // No image stands at the destination, so the start question is the one this run asks.
  m_answerer.SetAnswer(vavizi::Question::Start, true);
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);

  QCOMPARE(Message(), QStringLiteral("ﾌｧｲﾙ(%1/disc.ISO)が出来ました").arg(m_out));
  QCOMPARE(m_answerer.BoxTexts(),
           QStringList{QString::fromUtf8(vavizi::QuestionText(vavizi::Question::Start))});
  // The ISO gets 16 zero sectors of system area in front of the KEB's data.
  Bytes expected(32768, 0);
  expected.insert(expected.end(), data.begin(), data.end());
  QVERIFY(ReadFile(m_out + "/disc.ISO") == expected);
  QCOMPARE(Form1->ui->Panel4->Text(), QStringLiteral("(100%)"));
  QCOMPARE(Form1->ui->ProgressBar1->value(), 100);
  // After a finished run the file information is cleared and nothing stays selected.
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
  // Before any run, the dialog offers its initial text.
  QCOMPARE(Form3->ui->Edit1->text(), QStringLiteral("ＩＳＯｔｏRID"));
  const QString description = QStringLiteral("テスト～ disc");
  m_answerer.SetDescriptionExit(DescriptionExit::Start, description);
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);

  QCOMPARE(Message(), QStringLiteral("ﾌｧｲﾙ(%1/disc.KEB)が出来ました").arg(m_out));
  QCOMPARE(m_answerer.descriptions_offered, QStringList{QStringLiteral("ＩＳＯｔｏRID")});
  const Bytes keb = ReadFile(m_out + "/disc.KEB");
  // 40 sectors less the 16 of the system area leaves 24 x 2048 bytes behind the 512-byte header.
  QCOMPARE(keb.size(), std::size_t{512 + 24 * 2048});
  // The description as written into the header: 14 bytes from offset 12, ending with a zero byte.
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
  // Both ways of leaving the dialog without starting are run on the same window, one after the
  // other.
  for (const bool escape : {true, false})
  {
    // The old image is written again before each pass, so each pass proves on its own that the
    // image is untouched.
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
    // A stopped run keeps the file selected, so the start button can be pressed again at once.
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
  // Runs inside the conversion; the readings are only recorded here and checked after the click
  // returns.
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
    // Records whether the run is still going after the double-click.
    now.running_after_double_click = Form1->State().command_running;
    Form1->ui->K1->trigger();
    // Records whether the main window still shows after that trigger.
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
  // A 200-sector source gives 200 - 16 = 184 sectors of data after the 512-byte header.
  QCOMPARE(ReadFile(m_out + "/disc.KEB").size(), std::size_t{512 + 184 * 2048});
  QCOMPARE(Form1->ui->Panel16->Text(), QString());
}

void Unit1Test::abortMidRun()
{
  WriteFile(m_in + "/disc.iso", vavizi::testing::MakeIsoData(200));
  SelectSource("disc.iso");
  m_clock.on_reading = [&](int reading)
  {
    // Presses the abort button partway through the 200-sector run.
    if (reading == 30)
      QTest::mouseClick(Form1->ui->Button2, Qt::LeftButton);
  };
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  QCOMPARE(Message(), QStringLiteral("変換を中止しました"));
  QVERIFY(Form1->ui->Button1->isEnabled());
  QVERIFY(Form1->ui->BitBtn1->isEnabled());
  QVERIFY(Form1->ui->Button2->isHidden());
  // The stopped run leaves no partial file at all, hidden ones included.
  QVERIFY2(QDir(m_out).isEmpty(), "a stopped run leaves nothing in the destination folder");
  QCOMPARE(Form1->Title(), std::string("VAVIZI"));
}

void Unit1Test::closeBoxDuringARunSavesAndFinishes()
{
  WriteFile(m_in + "/disc.iso", vavizi::testing::MakeIsoData(200));
  SelectSource("disc.iso");
  const QString state_file =
      QString::fromStdString(vavizi::ProcessWindowStateFiles(Form1->State().start_directory).path);
  // Removed first, so the file existing afterwards shows that the close saved it.
  QFile::remove(state_file);
  m_clock.on_reading = [&](int reading)
  {
    // Closing mid-run hides the window, yet the conversion still finishes, as the checks after the
    // click show.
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
  // Called as each window is shown; only the first showing of the description dialog acts.
  m_answerer.on_shown = [&](QWidget& shown)
  {
    if (&shown != Form3 || closed)
      return;
    enabled = Form1->isEnabled();
    // close() returns false when the close is refused, and that result is kept to be checked after
    // the run.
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
  // Once idle, the same close is accepted and saves the state.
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
  // Takes the captions as they stand at the moment of the call.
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
    // Opens the version dialog mid-run; it stays shown after the run, as checked below.
    Form1->ui->N3->trigger();
    mid_run = now(AboutBox);
  };
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  QCOMPARE(Message(), QStringLiteral("ﾌｧｲﾙ(%1/disc.KEB)が出来ました").arg(m_out));

  QVERIFY(at_description);
  // At the description dialog no sector has been read yet: 0% done and a blank remaining time.
  QCOMPARE(at_description->application_title, QStringLiteral("変換済( 0%)残     "));
  QCOMPARE(at_description->main_window, QStringLiteral("VAVIZI — 変換済( 0%)残     "));
  QCOMPARE(at_description->icon_text, QStringLiteral("変換済( 0%)残     "));
  QCOMPARE(at_description->other_window, QStringLiteral("変換開始時の説明入力"));
  QVERIFY(mid_run);
  QVERIFY2(mid_run->application_title.startsWith(QStringLiteral("変換済(")),
           qPrintable(mid_run->application_title));
  QVERIFY(mid_run->application_title != at_description->application_title);
  // The main window's caption is the program's name, then " — ", then the progress title.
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
    // Counts and passes every event on; returning false leaves the window's handling unchanged.
    bool eventFilter(QObject*, QEvent* event) override
    {
      titles += event->type() == QEvent::WindowTitleChange ? 1 : 0;
      icon_texts += event->type() == QEvent::IconTextChange ? 1 : 0;
      return false;
    }
  } counter;
  Form1->installEventFilter(&counter);
  // The title is already "VAVIZI", so 100 calls must raise no change event.
  for (int second = 0; second < 100; ++second)
    Form1->SetTitle("VAVIZI");
  QCOMPARE(counter.titles, 0);
  QCOMPARE(counter.icon_texts, 0);
  // 100 identical calls after one real change count as a single change.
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
    // Raised from inside the run, so its caption should be the progress title of that moment.
    vavizi::ShowException("mid-run failure");
  };
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  vavizi::ShowException("idle failure");

  // The answerer closed both error boxes; they are no questions, so they leave its record here.
  QStringList captions;
  // Walks backwards so removeAt does not shift boxes not yet visited. Prepending keeps the order
  // in which they appeared.
  for (qsizetype i = m_answerer.boxes.size() - 1; i >= 0; --i)
  {
    const BoxSeen& box = m_answerer.boxes[i];
    if (box.text.endsWith(QStringLiteral(" failure")))
    {
      captions.prepend(box.text + ": " + box.title);
      // Removed so cleanup() does not hold these error boxes to the question rules.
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
  // b.iso goes after the list was filled, so its row is still shown and can be clicked.
  QFile::remove(m_in + "/b.iso");
  const auto items = Form1->ui->FileListBox1->findItems("b.iso", Qt::MatchExactly);
  QCOMPARE(items.size(), 1);
  QTest::mouseClick(Form1->ui->FileListBox1->viewport(), Qt::LeftButton, {},
                    Form1->ui->FileListBox1->visualItemRect(items[0]).center());
  // Clicking a file that is gone clears the information and leaves nothing selected.
  QCOMPARE(Form1->ui->Panel6->Text(), QString());
  QCOMPARE(Form1->State().file_selected, 0);
}

void Unit1Test::nothingSelected()
{
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
  QCOMPARE(Message(), QStringLiteral("ファイルが選択されていません"));
  // With nothing selected no run starts, so the percentage panel stays empty.
  QCOMPARE(Form1->ui->Panel4->Text(), QString());
}

void Unit1Test::questionsAndAnswers_data()
{
  QTest::addColumn<int>("row");
  for (std::size_t row = 0; row < std::size(ANSWER_CASES); ++row)
    QTest::newRow(ANSWER_CASES[row].name) << static_cast<int>(row);
}

// Each question of a run shown as a box and answered as a person answers it: Yes goes on, No
// stops the run before anything is written (or, to the raw question, makes a plain image).
void Unit1Test::questionsAndAnswers()
{
  QFETCH(int, row);
  const AnswerCase& answer_case = ANSWER_CASES[row];
  const CaseFiles files = FilesOf(answer_case);
  const QString& name = files.name;
  const QString& destination = files.destination;
  const Bytes& source = files.source;
  const Bytes& made = files.made;
  WriteFile(m_in + "/" + name, source);
  const Bytes old = vavizi::testing::Pattern(5000, 9);
  const auto& asked = answer_case.asked;
  // Only cases that expect the overwrite question get an old image to overwrite.
  if (std::find(asked.begin(), asked.end(), OVERWRITE) != asked.end())
    WriteFile(m_out + "/" + destination, old);

  SelectSource(name);
  for (const Question question : answer_case.yes)
    m_answerer.SetAnswer(question, true);
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);

  QStringList texts;
  for (const Question question : asked)
    texts << QString::fromUtf8(vavizi::QuestionText(question));
  QCOMPARE(m_answerer.BoxTexts(), texts);
  // Only a run that writes a new image counts as done.
  const bool done = answer_case.left != Left::Nothing && answer_case.left != Left::OldImage;
  // The description dialog is offered only for runs that make a KEB image, that is, from non-KEB
  // sources.
  QCOMPARE(m_answerer.descriptions_offered.size(),
           done && answer_case.source != Source::Keb ? 1 : 0);
  const QString destination_path = m_out + "/" + destination;
  QCOMPARE(Message(), done ? QStringLiteral("ﾌｧｲﾙ(%1)が出来ました").arg(destination_path)
                           : QStringLiteral("変換を中止しました"));
  // A finished run clears the selection; a stopped one keeps the file selected.
  QCOMPARE(Form1->State().file_selected, done ? 0 : 1);
  CheckIdle();
  if (answer_case.left == Left::Nothing)
  {
    QCOMPARE(Left(), QStringList());
    return;
  }
  QCOMPARE(Left(), QStringList{destination});
  const Bytes& expected = answer_case.left == Left::OldImage ? old : made;
  QVERIFY2(ReadFile(destination_path) == expected, "the destination is not the image expected");
}

// A destination drive without room for the image: refused before any question, nothing written.
void Unit1Test::fullDestinationDriveIsRefused()
{
  // The plain image of 40 sectors needs (40 x 2048 - 32256) / 1000 = 49 units of 1000 bytes.
  for (char letter = vavizi::FIRST_DRIVE_LETTER; letter <= vavizi::LAST_DRIVE_LETTER; ++letter)
    m_space.bytes[letter] = 48'999;
  // The new window reads the new table at its start: 48,999 bytes shows as 48 KByte.
  Restart(Services());
  QCOMPARE(Form1->ui->Panel14->Text(), QStringLiteral("空 48KByte"));

  WriteFile(m_in + "/disc.iso", vavizi::testing::MakeIsoData(40));
  SelectSource("disc.iso");
  // Every box would be answered Yes, so the empty record below shows that no question was asked at
  // all.
  m_answerer.SetOtherAnswers(true);
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);

  QCOMPARE(Message(), QStringLiteral("格納ドライブの空きがありません"));
  QCOMPARE(m_answerer.BoxTexts(), QStringList());
  QCOMPARE(m_answerer.descriptions_offered.size(), 0);
  QCOMPARE(Left(), QStringList());
  // The refused run keeps the file selected.
  QCOMPARE(Form1->State().file_selected, 1);
  CheckIdle();
}

void Unit1Test::writeErrorLeavesNoImage_data()
{
  QTest::addColumn<bool>("old_destination");
  QTest::newRow("NewImage") << false;
  QTest::newRow("OverAnOldImage") << true;
}

// The destination takes only part of the image, as a full disk does: the message says so, and
// what stood at the destination before is all that is left there.
void Unit1Test::writeErrorLeavesNoImage()
{
  QFETCH(bool, old_destination);
  TForm1::Services services = Services();
  services.files = &m_write_limited;
  // Only this test's window writes through the limited file system; init()'s window is replaced.
  Restart(services);

  WriteFile(m_in + "/disc.iso", vavizi::testing::MakeIsoData(40));
  const Bytes old = vavizi::testing::Pattern(5000, 9);
  if (old_destination)
    WriteFile(m_out + "/disc.KEB", old);
  SelectSource("disc.iso");
  // Lets the run go on over the old image, so the write fails only partway through.
  m_answerer.SetAnswer(vavizi::Question::Overwrite, true);
  m_answerer.Start();
  QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);

  QCOMPARE(Message(), QStringLiteral("ライトエラーです"));
  QCOMPARE(Form1->State().file_selected, 1);
  CheckIdle();
  if (old_destination)
  {
    // The failed write neither removed nor changed the image that stood there.
    QCOMPARE(Left(), QStringList{"disc.KEB"});
    QVERIFY2(ReadFile(m_out + "/disc.KEB") == old, "the old image changed");
  }
  else
  {
    // With no old image, the partial write leaves nothing behind.
    QCOMPARE(Left(), QStringList());
  }
}

QTEST_MAIN(Unit1Test)
#include "unit1_test.moc"
