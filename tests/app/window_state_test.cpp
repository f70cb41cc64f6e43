// The window state file: written on close, read back on the first paint, for the files a user may
// have: none, a short one, an old one, one naming folders that are gone or hold spaces.
#include "Unit1.h"
#include "application.h"
#include "program_windows.h"
#include "ui_Unit1.h"

#include "platform/current_folder.h"
#include "platform/drive_space.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"

#include <QDir>
#include <QFile>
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

private:
  // Creates and shows the main window in the start folder, which then holds `content` (if any)
  // as its state file.
  void Open(const QByteArray* content);

  QTemporaryDir m_dir;
  QString m_start;
  QString m_a;
  QString m_spaced;
  EveryDriveReports m_space;
};

void WindowStateTest::initTestCase()
{
  vavizi::PrepareApplication(*qApp);
  m_start = m_dir.filePath("start");
  m_a = m_dir.filePath("a");
  m_spaced = m_dir.filePath("My Images");
  for (const QString& folder : {m_start, m_a, m_spaced})
    QDir().mkpath(folder);
}

void WindowStateTest::cleanup()
{
  vavizi::DestroyWindows();
  QFile::remove(m_start + "/VAVIZI.SAV");
  QDir::setCurrent(QDir::tempPath());
}

void WindowStateTest::Open(const QByteArray* content)
{
  QDir::setCurrent(m_start);
  if (content)
  {
    QFile file(m_start + "/VAVIZI.SAV");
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
  QVERIFY(!QFile::exists(m_start + "/VAVIZI.SAV"));
  Form1->ui->DirectoryListBox2->SetDirectory(m_spaced.toStdString());
  Form1->move(123, 45);
  Form1->close();
  QFile file(m_start + "/VAVIZI.SAV");
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString expected = QStringLiteral("123\n45\nc\n%1\nc\n%2\n").arg(m_start, m_spaced);
  QCOMPARE(QString::fromUtf8(file.readAll()), expected);

  // Read back by the next start, the folder with a space restores whole.
  cleanup();
  file.close();
  QFile saved(m_start + "/VAVIZI.SAV");
  QVERIFY(saved.open(QIODevice::WriteOnly));
  saved.write(expected.toUtf8());
  saved.close();
  Open(nullptr);
  QCOMPARE(Form1->pos(), QPoint(123, 45));
  QCOMPARE(QString::fromStdString(Form1->ui->DirectoryListBox2->Directory()), m_spaced);
}

QTEST_MAIN(WindowStateTest)
#include "window_state_test.moc"
