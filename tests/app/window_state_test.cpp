// The window state file: written on close, read back on the first paint, for the files a user may
// have: none, a short one, an old one, one naming folders that are gone or hold spaces; and where
// it lives: the configuration folder from the environment, an earlier version's file in the start
// directory, a configuration folder that cannot be made.
#include "Unit1.h"
#include "application.h"
#include "program_windows.h"
#include "ui_Unit1.h"

#include "platform/current_folder.h"
#include "platform/drive_space.h"
#include "platform/window_state_location.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace
{

class EveryDriveReports : public vavizi::DriveSpace
{
public:
  std::int64_t FreeBytes(char letter) override
  {
    return letter >= 'a' && letter <= 'z'   ? 1'000'000
           : letter >= 'A' && letter <= 'Z' ? 1'000'000
                                            : -1;
  }
};

}  // namespace

class WindowStateTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanup();
  void restore_data();
  void restore();
  void closeWritesSixLines();
  void location_data();
  void location();

private:
  // Creates and shows the main window in the start folder; `content` (if any) is first put where
  // the window reads its state file.
  void Open(const QByteArray* content);
  // Where the window keeps its state file now.
  [[nodiscard]] QString StateFile() const;

  QTemporaryDir m_dir;
  QString m_config;
  QByteArray m_home;
  QString m_start;
  QString m_a;
  QString m_spaced;
  EveryDriveReports m_space;
};

void WindowStateTest::initTestCase()
{
  vavizi::PrepareApplication(*qApp);
  m_config = m_dir.filePath("config");
  m_home = qgetenv("HOME");
  m_start = m_dir.filePath("start");
  m_a = m_dir.filePath("a");
  m_spaced = m_dir.filePath("My Images");
  for (const QString& folder : {m_start, m_a, m_spaced})
    QDir().mkpath(folder);
  qputenv("XDG_CONFIG_HOME", m_config.toUtf8());
}

void WindowStateTest::cleanup()
{
  vavizi::DestroyWindows();
  QFile::remove(m_start + "/VAVIZI.SAV");
  QDir(m_config).removeRecursively();
  qputenv("XDG_CONFIG_HOME", m_config.toUtf8());
  qputenv("HOME", m_home);
  QDir::setCurrent(QDir::tempPath());
}

QString WindowStateTest::StateFile() const
{
  return QString::fromStdString(vavizi::ProcessWindowStateFiles(m_start.toStdString() + "/").path);
}

void WindowStateTest::Open(const QByteArray* content)
{
  QDir::setCurrent(m_start);
  if (content)
  {
    QDir().mkpath(QFileInfo(StateFile()).path());
    QFile file(StateFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(*content);
  }
  TForm1::Services services;
  services.drive_space = &m_space;
  vavizi::CreateWindows(services);
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
  QTRY_COMPARE(Form1->State().first_paint, 0);
}

void WindowStateTest::restore_data()
{
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QPoint>("position");  // (-1,-1): not moved
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("destination");

  // Folders: "S" the start folder, "A" and "M" the two others; written as such below.
  QTest::newRow("TwoIntegers") << QByteArray("100\n200\n") << QPoint(100, 200) << "S"
                               << "S";
  QTest::newRow("OffScreen") << QByteArray("-2000\n-5\n") << QPoint(-2000, -5) << "S"
                             << "S";
  QTest::newRow("BothSides") << QByteArray("10\n20\nc\nA\nc\nM\n") << QPoint(10, 20) << "A"
                             << "M";
  QTest::newRow("OldLineEnds") << QByteArray("10\r\n20\r\nc\r\nM\r\nc\r\nA\r\n") << QPoint(10, 20)
                               << "M"
                               << "A";
  QTest::newRow("UpperCaseDriveSkipsThatSide")
      << QByteArray("10\n20\nC\nA\nc\nM\n") << QPoint(10, 20) << "S"
      << "M";
  QTest::newRow("GoneFolderFallsBackToTheStartDrive")
      << QByteArray("10\n20\nc\n/no/such/folder\nc\nA\n") << QPoint(10, 20) << "S"
      << "A";
  QTest::newRow("NotIntegers") << QByteArray("x\ny\nc\nA\n") << QPoint(-1, -1) << "S"
                               << "S";
}

void WindowStateTest::restore()
{
  QFETCH(QByteArray, content);
  QFETCH(QPoint, position);
  QFETCH(QString, source);
  QFETCH(QString, destination);
  const std::map<QString, QString> folders = {{"S", m_start}, {"A", m_a}, {"M", m_spaced}};
  content.replace("\nA\n", ("\n" + m_a + "\n").toUtf8());
  content.replace("\nA\r\n", ("\n" + m_a + "\r\n").toUtf8());
  content.replace("\nM\n", ("\n" + m_spaced + "\n").toUtf8());
  content.replace("\nM\r\n", ("\n" + m_spaced + "\r\n").toUtf8());

  const QPoint centred = [this]
  {
    Open(nullptr);
    const QPoint at = Form1->pos();
    cleanup();
    return at;
  }();
  Open(&content);
  // The offscreen platform shifts a window placed left of or above the screen by its 2-pixel frame
  // margin; on a desktop the position is exact.
  const QPoint expected_position = position == QPoint(-1, -1) ? centred : position;
  QVERIFY2((Form1->pos() - expected_position).manhattanLength() <= 4,
           qPrintable(QStringLiteral("at %1,%2").arg(Form1->pos().x()).arg(Form1->pos().y())));
  QCOMPARE(QString::fromStdString(Form1->ui->DirectoryListBox1->Directory()), folders.at(source));
  QCOMPARE(QString::fromStdString(Form1->ui->DirectoryListBox2->Directory()),
           folders.at(destination));
}

void WindowStateTest::closeWritesSixLines()
{
  Open(nullptr);
  QCOMPARE(StateFile(), m_config + "/vavizi/VAVIZI.SAV");
  QVERIFY(!QFile::exists(StateFile()));
  Form1->ui->DirectoryListBox2->SetDirectory(m_spaced.toStdString());
  Form1->move(123, 45);
  Form1->close();
  QFile file(StateFile());
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString expected = QStringLiteral("123\n45\nc\n%1\nc\n%2\n").arg(m_start, m_spaced);
  QCOMPARE(QString::fromUtf8(file.readAll()), expected);
  QVERIFY2(!QFile::exists(m_start + "/VAVIZI.SAV"), "the start folder is left as it was");

  // Read back by the next start, the folder with a space restores whole.
  cleanup();
  file.close();
  QDir().mkpath(QFileInfo(StateFile()).path());
  QFile saved(StateFile());
  QVERIFY(saved.open(QIODevice::WriteOnly));
  saved.write(expected.toUtf8());
  saved.close();
  Open(nullptr);
  QCOMPARE(Form1->pos(), QPoint(123, 45));
  QCOMPARE(QString::fromStdString(Form1->ui->DirectoryListBox2->Directory()), m_spaced);
}

void WindowStateTest::location_data()
{
  // Paths are below the configuration test folder; "-" leaves the variable unset. HOME is "home".
  QTest::addColumn<QString>("xdg_config_home");
  QTest::addColumn<QString>("config_file");  // a state file there at start: left 11, top 21
  QTest::addColumn<bool>("earlier_file");    // one in the start folder: left 12, top 22
  QTest::addColumn<QString>("blocker");      // a plain file where a folder would be made
  QTest::addColumn<QPoint>("restored");      // (-1,-1): centred, nothing restored
  QTest::addColumn<QString>("written");      // where closing writes the file; "" nowhere

  QTest::newRow("XdgConfigHome") << "xdg"
                                 << "xdg/vavizi/VAVIZI.SAV" << false << "" << QPoint(11, 21)
                                 << "xdg/vavizi/VAVIZI.SAV";
  QTest::newRow("XdgConfigHomeUnset")
      << "-"
      << "" << false << "" << QPoint(-1, -1) << "home/.config/vavizi/VAVIZI.SAV";
  QTest::newRow("XdgConfigHomeEmpty") << ""
                                      << "home/.config/vavizi/VAVIZI.SAV" << false << ""
                                      << QPoint(11, 21) << "home/.config/vavizi/VAVIZI.SAV";
  QTest::newRow("XdgConfigHomeRelativeIsIgnored")
      << "relative/xdg"
      << "home/.config/vavizi/VAVIZI.SAV" << false << "" << QPoint(11, 21)
      << "home/.config/vavizi/VAVIZI.SAV";
  QTest::newRow("ConfigFolderMissing")
      << "new/xdg"
      << "" << false << "" << QPoint(-1, -1) << "new/xdg/vavizi/VAVIZI.SAV";
  QTest::newRow("EarlierFileOnly") << "xdg"
                                   << "" << true << "" << QPoint(12, 22) << "xdg/vavizi/VAVIZI.SAV";
  QTest::newRow("BothFilesTheConfigFolderWins")
      << "xdg"
      << "xdg/vavizi/VAVIZI.SAV" << true << "" << QPoint(11, 21) << "xdg/vavizi/VAVIZI.SAV";
  QTest::newRow("ConfigFolderCannotBeMade") << "xdg"
                                            << "" << false << "xdg/vavizi" << QPoint(-1, -1) << "";
  QTest::newRow("ConfigFolderCannotBeMadeEarlierFileStillRead")
      << "xdg"
      << "" << true << "xdg" << QPoint(12, 22) << "";
}

void WindowStateTest::location()
{
  QFETCH(QString, xdg_config_home);
  QFETCH(QString, config_file);
  QFETCH(bool, earlier_file);
  QFETCH(QString, blocker);
  QFETCH(QPoint, restored);
  QFETCH(QString, written);
  const QString root = m_config;
  const auto at = [&root](const QString& relative) { return root + "/" + relative; };
  const auto put = [](const QString& path, const QByteArray& content)
  {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
  };
  // Every state file in the test's folders, the start folder's included.
  const auto state_files = [this]
  {
    QStringList found;
    QDirIterator it(m_dir.path(), {"VAVIZI.SAV"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
      found << QDir(m_dir.path()).relativeFilePath(it.next());
    found.sort();
    return found;
  };

  const QPoint centred = [this]
  {
    Open(nullptr);
    const QPoint position = Form1->pos();
    cleanup();
    return position;
  }();
  QDir().mkpath(at("home"));
  qputenv("HOME", at("home").toUtf8());
  if (xdg_config_home == "-")
    qunsetenv("XDG_CONFIG_HOME");
  else if (xdg_config_home.isEmpty() || xdg_config_home.startsWith("relative"))
    qputenv("XDG_CONFIG_HOME", xdg_config_home.toUtf8());
  else
    qputenv("XDG_CONFIG_HOME", at(xdg_config_home).toUtf8());
  if (!config_file.isEmpty())
    QVERIFY(put(at(config_file), "11\n21\n"));
  const QByteArray earlier = "12\n22\n";
  if (earlier_file)
    QVERIFY(put(m_start + "/VAVIZI.SAV", earlier));
  if (!blocker.isEmpty())
    QVERIFY(put(at(blocker), "not a folder"));
  QStringList expected_files = state_files();

  Open(nullptr);
  const QPoint expected_position = restored == QPoint(-1, -1) ? centred : restored;
  QVERIFY2((Form1->pos() - expected_position).manhattanLength() <= 4,
           qPrintable(QStringLiteral("at %1,%2").arg(Form1->pos().x()).arg(Form1->pos().y())));
  Form1->move(300, 200);
  Form1->close();

  if (!written.isEmpty())
  {
    QFile file(at(written));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
    QVERIFY(file.readAll().startsWith("300\n200\nc\n"));
    // A folder the program made is its user's alone, as configuration folders are.
    if (config_file.isEmpty())
      QCOMPARE(QFileInfo(QFileInfo(at(written)).path()).permissions() & 0x0077, 0);
    const QString relative = QDir(m_dir.path()).relativeFilePath(at(written));
    if (!expected_files.contains(relative))
      expected_files << relative;
    expected_files.sort();
  }
  // Nothing written anywhere else: not in the start folder, not under a relative variable.
  QCOMPARE(state_files(), expected_files);
  QVERIFY(!QFileInfo::exists(m_start + "/relative"));
  // The earlier version's file belongs to the user: it is left in place, unchanged.
  if (earlier_file)
  {
    QFile file(m_start + "/VAVIZI.SAV");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
  }
  if (!blocker.isEmpty())
    QVERIFY(QFileInfo(at(blocker)).isFile());
}

QTEST_MAIN(WindowStateTest)
#include "window_state_test.moc"
