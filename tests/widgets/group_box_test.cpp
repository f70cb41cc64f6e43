// The group box: its frame's top line along the top of the box, through the middle of the caption,
// interrupted where the caption stands; the sides and bottom as the line is drawn.
#include "widgets/group_box.h"

#include <QImage>
#include <QtTest>

namespace vavizi
{

class GroupBoxTest : public QObject
{
  Q_OBJECT

private slots:
  void DrawsTheCaptionOnTheTopLine_data()
  {
    QTest::addColumn<QString>("title");
    QTest::newRow("caption") << QStringLiteral("変換対象ファイル");
    QTest::newRow("no caption") << QString();
  }

  void DrawsTheCaptionOnTheTopLine()
  {
    QFETCH(QString, title);
    GroupBox box;
    box.setTitle(title);
    box.resize(200, 120);
    const QImage image = box.grab().toImage();
    const QPalette& colours = box.palette();
    // Compared as plain RGB: a palette's colours may carry another colour model.
    const QColor shadow(colours.color(QPalette::Dark).rgb());
    const QColor light(colours.color(QPalette::Light).rgb());
    const QColor window(colours.color(QPalette::Window).rgb());
    const auto at = [&image](int x, int y) { return QColor(image.pixel(x, y)); };
    const int line = box.FrameTop();
    const QFontMetrics metrics = box.fontMetrics();

    // The line lies within the caption's height, a few pixels under the box's top edge.
    QVERIFY(line >= 0 && line + 1 < metrics.height());
    // Shadow, then light beneath it: an etched line, also down the sides and along the bottom.
    QCOMPARE(at(3, line), shadow);
    QCOMPARE(at(3, line + 1), light);
    QCOMPARE(at(190, line), shadow);
    QCOMPARE(at(0, 60), shadow);
    QCOMPARE(at(1, 60), light);
    QCOMPARE(at(100, 118), shadow);
    // Nothing of the frame above the line: the box's top rows are the window's own.
    QCOMPARE(at(190, 0), window);

    const QRect caption = box.CaptionArea();
    if (title.isEmpty())
    {
      QVERIFY(caption.isEmpty());
      QCOMPARE(at(GroupBox::CAPTION_LEFT + 10, line), shadow);
      return;
    }
    // The caption stands on the line at the left: the line is not drawn behind it, its text is.
    QCOMPARE(caption.top(), 0);
    QVERIFY(caption.left() <= GroupBox::CAPTION_LEFT);
    QVERIFY(caption.width() >= metrics.horizontalAdvance(title));
    QCOMPARE(at(caption.left(), line), window);
    QCOMPARE(at(caption.right(), line), window);
    QCOMPARE(at(caption.right() + 1, line), shadow);
    bool text = false;
    for (int x = caption.left(); x <= caption.right(); ++x)
    {
      for (int y = caption.top(); y <= caption.bottom(); ++y)
        text = text || qGray(at(x, y).rgb()) < 100;  // the dark window text, smoothed at its edges
    }
    QVERIFY(text);
  }
};

}  // namespace vavizi

QTEST_MAIN(vavizi::GroupBoxTest)
#include "group_box_test.moc"
