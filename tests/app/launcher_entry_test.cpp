// The run's progress on the launcher icon: the signal's content, a signal only when what is shown
// changes, the progress shown during the copy of a run and taken off at its end, and the signal as
// a dock receives it on a session bus. The last case needs a bus of its own (ctest runs this test
// under dbus-run-session) and is skipped without one.
#include "launcher_entry.h"

#include "Unit1.h"
#include "application.h"
#include "ui_Unit1.h"
#include "window_test_support.h"

#include "platform/drive_space.h"
#include "widgets/directory_list_box.h"
#include "widgets/file_list_box.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

using vavizi::LauncherEntry;
using vavizi::LauncherUpdate;

namespace
{

// What one Update signal says.
struct Shown
{
  QString uri;
  double progress = -1;
  bool visible = false;
};

Shown Read(const QDBusMessage& message)
{
  const QVariantList arguments = message.arguments();
  if (arguments.size() != 2)
    return {};
  // Sent, the dictionary is a map; received, it is still in its wire form.
  const QVariantMap properties = arguments[1].canConvert<QDBusArgument>()
                                     ? qdbus_cast<QVariantMap>(arguments[1].value<QDBusArgument>())
                                     : arguments[1].toMap();
  return {arguments[0].toString(), properties.value("progress", -1.0).toDouble(),
          properties.value("progress-visible").toBool()};
}

class AllDrives : public vavizi::DriveSpace
{
public:
  std::int64_t FreeBytes(char) override { return 5'000'000'000'000; }
};

// Receives Update signals on a session bus through a connection of its own, as a dock would.
class Dock : public QObject
{
  Q_OBJECT

public:
  QList<Shown> received;
  QStringList signatures;

public slots:
  void Update(const QDBusMessage& message)
  {
    received.append(Read(message));
    signatures.append(message.signature());
  }
};

}  // namespace

class LauncherEntryTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { vavizi::PrepareApplication(*qApp); }

  void SignalContent_data()
  {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("visible");
    QTest::newRow("a run begins") << 0.0 << true;
    QTest::newRow("halfway") << 0.42 << true;
    QTest::newRow("done") << 1.0 << true;
    QTest::newRow("taken off") << 0.0 << false;
  }
  void SignalContent()
  {
    QFETCH(double, fraction);
    QFETCH(bool, visible);
    const QDBusMessage message = LauncherUpdate("application://vavizi.desktop", fraction, visible);
    QCOMPARE(message.type(), QDBusMessage::SignalMessage);
    QCOMPARE(message.interface(), QStringLiteral("com.canonical.Unity.LauncherEntry"));
    QCOMPARE(message.member(), QStringLiteral("Update"));
    QVERIFY(message.path().startsWith(QStringLiteral("/com/canonical/unity/launcherentry/")));
    QCOMPARE(message.arguments().size(), 2);
    QCOMPARE(message.arguments()[0].metaType(), QMetaType::fromType<QString>());
    QCOMPARE(message.arguments()[1].metaType(), QMetaType::fromType<QVariantMap>());
    const QVariantMap properties = message.arguments()[1].toMap();
    QCOMPARE(properties.keys(), QStringList({"progress", "progress-visible"}));
    QCOMPARE(properties["progress"].metaType(), QMetaType::fromType<double>());
    QCOMPARE(properties["progress"].toDouble(), fraction);
    QCOMPARE(properties["progress-visible"].metaType(), QMetaType::fromType<bool>());
    QCOMPARE(properties["progress-visible"].toBool(), visible);
    QCOMPARE(message.arguments()[0].toString(), QStringLiteral("application://vavizi.desktop"));
  }

  void SendsOnlyChanges()
  {
    QList<Shown> sent;
    {
      LauncherEntry entry([&](const QDBusMessage& message) { sent.append(Read(message)); });
      entry.Clear();
      QCOMPARE(sent.size(), 0);
      for (int sector = 0; sector < 100; ++sector)
        entry.Show(0);
      entry.Show(1);
      entry.Show(1);
      QCOMPARE(sent.size(), 2);
      QCOMPARE(sent[0].progress, 0.0);
      QCOMPARE(sent[1].progress, 0.01);
      QVERIFY(sent[1].visible);
      entry.Clear();
      entry.Clear();
      QCOMPARE(sent.size(), 3);
      QVERIFY(!sent[2].visible);
      // Shown again after a clear, even at the same figure.
      entry.Show(1);
      QCOMPARE(sent.size(), 4);
      QVERIFY(sent[3].visible);
    }
    // A program that ends with the progress shown takes it off.
    QCOMPARE(sent.size(), 5);
    QVERIFY(!sent[4].visible);
  }

  // Through the window: nothing before the copy (questions, description), the percentages of the
  // bar while it copies, taken off at the end; a command that ends early shows nothing.
  void FollowsTheRun()
  {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    vavizi::testing::WriteFile(dir.filePath("disc.iso"), vavizi::testing::MakeIsoData(200));
    QDir().mkpath(dir.filePath("out"));

    QList<Shown> sent;
    bool sent_before_copy = false;
    vavizi::testing::ScriptedClock clock;
    AllDrives drives;
    TForm1::Services services;
    services.clock = &clock;
    services.drive_space = &drives;
    LauncherEntry launcher([&](const QDBusMessage& message) { sent.append(Read(message)); });
    services.task_progress = &launcher;
    vavizi::CreateWindows(services);
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->ui->DirectoryListBox2->SetDirectory(dir.filePath("out").toStdString());
    vavizi::testing::DialogAnswerer answerer;
    answerer.on_shown = [&](QWidget&) { sent_before_copy = sent_before_copy || !sent.isEmpty(); };
    answerer.Start();

    vavizi::FileListBox* list = Form1->ui->FileListBox1;
    list->Update();
    const auto items = list->findItems("disc.iso", Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items[0]).center());
    QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
    answerer.Stop();
    QVERIFY(Form1->ui->Panel1->Text().endsWith(QStringLiteral("が出来ました")));

    QVERIFY(!sent_before_copy);
    QVERIFY(sent.size() >= 3);
    QVERIFY(sent.size() <= 102);
    QCOMPARE(sent.front().progress, 0.0);
    double last = -1;
    for (qsizetype i = 0; i + 1 < sent.size(); ++i)
    {
      QVERIFY(sent[i].visible);
      QCOMPARE(sent[i].uri, QStringLiteral("application://vavizi.desktop"));
      QVERIFY2(sent[i].progress > last, qPrintable(QString::number(sent[i].progress)));
      last = sent[i].progress;
    }
    QCOMPARE(last, 1.0);
    QVERIFY(!sent.back().visible);

    // The converted file is no longer selected: the command ends at once.
    sent.clear();
    QTest::mouseClick(Form1->ui->Button1, Qt::LeftButton);
    QCOMPARE(Form1->ui->Panel1->Text(), QStringLiteral("ファイルが選択されていません"));
    vavizi::DestroyWindows();
    QCOMPARE(sent.size(), 0);
    QDir::setCurrent(QDir::tempPath());
  }

  void ReachesADockOnTheSessionBus()
  {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      QSKIP("no session bus: run under dbus-run-session (ctest does)");
    QDBusConnection dock_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "dock");
    QVERIFY2(dock_bus.isConnected(), qPrintable(dock_bus.lastError().message()));
    Dock dock;
    QVERIFY(dock_bus.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry", "Update",
                             &dock, SLOT(Update(QDBusMessage))));

    {
      LauncherEntry entry;
      entry.Show(42);
      QTRY_COMPARE(dock.received.size(), 1);
      entry.Show(42);
      entry.Show(43);
      QTRY_COMPARE(dock.received.size(), 2);
    }
    QTRY_COMPARE(dock.received.size(), 3);
    QCOMPARE(dock.signatures, QStringList(3, QStringLiteral("sa{sv}")));
    QCOMPARE(dock.received[0].uri, QStringLiteral("application://vavizi.desktop"));
    QCOMPARE(dock.received[0].progress, 0.42);
    QVERIFY(dock.received[0].visible);
    QCOMPARE(dock.received[1].progress, 0.43);
    QVERIFY(!dock.received[2].visible);
    QDBusConnection::disconnectFromBus("dock");
  }
};

QTEST_MAIN(LauncherEntryTest)
#include "launcher_entry_test.moc"
