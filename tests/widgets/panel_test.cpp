// The panel: a repaint only when the text really changes, the immediate repaint, the three looks,
// set through the Qt properties, told apart by the pixels of their edges, the text colour on any
// desktop palette, and the message look's eliding of the value it names.
#include "widgets/panel.h"

#include <QImage>
#include <QtTest>

namespace vavizi
{

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
  int paints = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::Paint)
    {
      ++paints;
    }
    return QObject::eventFilter(watched, event);
  }
};

class PanelTest : public QObject
{
  Q_OBJECT

private slots:
  void RepaintsOnlyWhenTheTextChanges()
  {
    Panel panel(Panel::ValueLook);
    panel.resize(65, 25);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCoreApplication::processEvents();
    PaintCounter counter;
    panel.installEventFilter(&counter);

    panel.SetText(QStringLiteral(" 12%"));
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
    for (int sector = 0; sector < 1000; ++sector)
    {
      panel.SetText(QStringLiteral(" 12%"));
      panel.SetText(std::string(" 12%"));
      panel.SetText(" 12%");
    }
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
    panel.SetText(std::string("変換済"));
    QCOMPARE(panel.Text(), QStringLiteral("変換済"));
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 2);
  }

  void RepaintNowPaintsBeforeReturning()
  {
    Panel panel(Panel::MessageLook);
    panel.resize(100, 25);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCoreApplication::processEvents();
    PaintCounter counter;
    panel.installEventFilter(&counter);
    panel.SetText("00:01");
    panel.RepaintNow();
    QCOMPARE(counter.paints, 1);
  }

  void DrawsEachLook_data()
  {
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("sunken_border");
    QTest::addColumn<bool>("raised_bevel");
    QTest::newRow("label") << static_cast<int>(Panel::LabelLook) << false << true;
    QTest::newRow("value") << static_cast<int>(Panel::ValueLook) << true << true;
    QTest::newRow("message") << static_cast<int>(Panel::MessageLook) << true << false;
  }

  void DrawsEachLook()
  {
    QFETCH(int, look);
    QFETCH(bool, sunken_border);
    QFETCH(bool, raised_bevel);
    const QColor fill(231, 231, 231);
    // Set as a window description sets them: through the Qt properties.
    Panel panel;
    QVERIFY(panel.setProperty("look", QVariant::fromValue(static_cast<Panel::Look>(look))));
    QVERIFY(panel.setProperty("color", QVariant(fill)));
    QVERIFY(panel.setProperty("text", QVariant(QStringLiteral(" "))));
    QCOMPARE(panel.CurrentLook(), static_cast<Panel::Look>(look));
    QCOMPARE(panel.Text(), QStringLiteral(" "));
    panel.resize(40, 20);
    const QImage image = panel.grab().toImage();
    const QPalette& colours = panel.palette();
    const auto at = [&image](int x, int y) { return image.pixel(x, y); };

    // Inside the edges: the background colour.
    QCOMPARE(at(20, 10), fill.rgb());
    const int border = sunken_border ? Panel::BORDER_WIDTH : 0;
    if (sunken_border)
    {
      // Sunken: dark along the top and left, light along the bottom and right.
      QCOMPARE(at(0, 10), colours.color(QPalette::Dark).rgb());
      QCOMPARE(at(39, 10), colours.color(QPalette::Light).rgb());
    }
    if (raised_bevel)
    {
      // Raised: light along the top and left, dark along the bottom and right, one pixel wide.
      QCOMPARE(at(border, 10), colours.color(QPalette::Light).rgb());
      QCOMPARE(at(39 - border, 10), colours.color(QPalette::Dark).rgb());
      QCOMPARE(at(border + 1, 10), fill.rgb());
      QCOMPARE(at(38 - border, 10), fill.rgb());
      QCOMPARE(panel.TextArea(), QRect(border + 1, border + 1, 38 - 2 * border, 18 - 2 * border));
    }
    else
    {
      QCOMPARE(at(border, 10), fill.rgb());
    }
  }

  // Text in the desktop's colour where it reads on the panel's own colour; black or white where
  // it would not (a dark desktop's light text on a light panel).
  void TextColourReadsOnThePanel_data()
  {
    QTest::addColumn<int>("look");
    QTest::addColumn<QColor>("window_text");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("drawn");
    const QColor light_text(240, 240, 240);
    const QColor light_panel(168, 238, 255);
    const int label = Panel::LabelLook;
    QTest::newRow("light desktop")
        << label << QColor(Qt::black) << light_panel << QColor(Qt::black);
    QTest::newRow("dark desktop, light panel")
        << label << light_text << light_panel << QColor(Qt::black);
    QTest::newRow("dark desktop, dark panel")
        << label << light_text << QColor(53, 53, 53) << light_text;
    QTest::newRow("desktop's dark blue")
        << label << QColor(0, 0, 128) << light_panel << QColor(0, 0, 128);
    QTest::newRow("message, dark desktop") << static_cast<int>(Panel::MessageLook) << light_text
                                           << QColor(231, 231, 231) << QColor(Qt::black);
    QTest::newRow("value on a dark colour")
        << static_cast<int>(Panel::ValueLook) << QColor(Qt::black) << QColor(20, 20, 60)
        << QColor(Qt::white);
  }

  void TextColourReadsOnThePanel()
  {
    QFETCH(int, look);
    QFETCH(QColor, window_text);
    QFETCH(QColor, fill);
    QFETCH(QColor, drawn);
    Panel panel(static_cast<Panel::Look>(look));
    QPalette colours = panel.palette();
    colours.setColor(QPalette::WindowText, window_text);
    panel.setPalette(colours);
    panel.SetColor(fill);
    QCOMPARE(panel.TextColor(), drawn);
    panel.SetText(QStringLiteral("■■■■"));
    panel.resize(80, 25);
    const QImage image = panel.grab().toImage();
    bool found = false;
    for (int x = 0; x < image.width(); ++x)
      found = found || image.pixelColor(x, 12) == drawn;
    QVERIFY(found);
  }

  // A message wider than the panel keeps its words and loses the middle of the value it names in
  // parentheses; what fits, and what is not a message, is drawn whole.
  void ElidesTheMiddleOfAMessagesValue_data()
  {
    QTest::addColumn<int>("look");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("head");  // null: drawn whole
    QTest::addColumn<QString>("tail");
    const int message = Panel::MessageLook;
    const QString path = QStringLiteral("/home/user/") + QString(120, QLatin1Char('d')) +
                         QStringLiteral("/disc.KEB");
    QTest::newRow("fits") << message << QStringLiteral("ﾌｧｲﾙ(/home/user/disc.KEB)が出来ました")
                          << QString() << QString();
    QTest::newRow("long path") << message << QStringLiteral("ﾌｧｲﾙ(%1)が出来ました").arg(path)
                               << QStringLiteral("ﾌｧｲﾙ(/home/")
                               << QStringLiteral("disc.KEB)が出来ました");
    QTest::newRow("parentheses in the path")
        << message << QStringLiteral("ﾌｧｲﾙ(/a (1)/%1 (2).ISO)がｵｰﾌﾟﾝ出来ません").arg(path)
        << QStringLiteral("ﾌｧｲﾙ(/a (1)/") << QStringLiteral("(2).ISO)がｵｰﾌﾟﾝ出来ません");
    QTest::newRow("no value") << message << QString(80, QChar(0x5909)) << QString(3, QChar(0x5909))
                              << QStringLiteral("…");
    QTest::newRow("value look") << static_cast<int>(Panel::ValueLook)
                                << QStringLiteral("ﾌｧｲﾙ(%1)").arg(path) << QString() << QString();
  }

  void ElidesTheMiddleOfAMessagesValue()
  {
    QFETCH(int, look);
    QFETCH(QString, text);
    QFETCH(QString, head);
    QFETCH(QString, tail);
    Panel panel(static_cast<Panel::Look>(look));
    panel.resize(300, 41);
    panel.SetText(text);
    QCOMPARE(panel.Text(), text);
    const QString shown = panel.ShownText();
    if (head.isNull())
    {
      QCOMPARE(shown, text);
      return;
    }
    QVERIFY2(shown.startsWith(head) && shown.endsWith(tail), qPrintable(shown));
    QVERIFY(shown.contains(QChar(0x2026)));
    const int room = panel.TextArea().width() - 2 * Panel::MESSAGE_MARGIN;
    QVERIFY(panel.fontMetrics().horizontalAdvance(shown) <= room);
    QVERIFY(panel.fontMetrics().horizontalAdvance(shown) > room - 30);
  }

  void ValueTextIsBlack()
  {
    Panel panel(Panel::ValueLook);
    QPalette colours = panel.palette();
    colours.setColor(QPalette::WindowText, Qt::red);
    panel.setPalette(colours);
    panel.SetColor(Qt::white);
    panel.SetText(QStringLiteral("■■■■"));
    panel.resize(80, 25);
    const QImage image = panel.grab().toImage();
    bool black = false;
    bool red = false;
    for (int x = 0; x < image.width(); ++x)
    {
      black = black || image.pixelColor(x, 12) == QColor(Qt::black);
      red = red || image.pixelColor(x, 12) == QColor(Qt::red);
    }
    QVERIFY(black);
    QVERIFY(!red);
  }
};

}  // namespace vavizi

QTEST_MAIN(vavizi::PanelTest)
#include "panel_test.moc"
