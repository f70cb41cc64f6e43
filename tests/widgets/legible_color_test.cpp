// Contrast of colours, and the text colour chosen by it: kept where it reads, black or white where
// it would not, for a single colour and for a control's palette.
#include "widgets/legible_color.h"

#include <QLabel>
#include <QtTest>

namespace vavizi
{

// Each slot ending in _data fills the rows that QTest runs its same-named slot with, once per row.
class LegibleColorTest : public QObject
{
  Q_OBJECT

private slots:
  void ContrastRatio_data()
  {
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    // Both orders give 21.0, so the order of the two arguments does not change the ratio.
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("the same") << QColor(168, 238, 255) << QColor(168, 238, 255) << 1.0;
    QTest::newRow("mid grey on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
    QTest::newRow("light text on a light panel")
        << QColor(240, 240, 240) << QColor(217, 255, 223) << 1.05;
  }

  void ContrastRatio()
  {
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    // The 0.01 tolerance accepts the rounded expected values. For the mid grey row, any result
    // from 4.53 to 4.55 passes. On failure, the message shows the computed ratio.
    QVERIFY2(std::abs(vavizi::ContrastRatio(first, second) - ratio) < 0.01,
             qPrintable(QString::number(vavizi::ContrastRatio(first, second))));
  }

  void LegibleTextColor_data()
  {
    QTest::addColumn<QColor>("wanted");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("chosen");
    const QColor light(240, 240, 240);
    // The wanted navy already reads on the pale yellow, so it comes back unchanged.
    QTest::newRow("kept") << QColor(0, 0, 128) << QColor(255, 254, 196) << QColor(0, 0, 128);
    QTest::newRow("light on light") << light << QColor(217, 255, 223) << QColor(Qt::black);
    QTest::newRow("black on dark") << QColor(Qt::black) << QColor(53, 53, 53) << QColor(Qt::white);
    QTest::newRow("light on dark") << light << QColor(53, 53, 53) << light;
    // Even here, where neither colour is near an extreme, the pick is black, not white.
    QTest::newRow("grey on mid grey")
        << QColor(100, 100, 100) << QColor(128, 128, 128) << QColor(Qt::black);
  }

  void LegibleTextColor()
  {
    QFETCH(QColor, wanted);
    QFETCH(QColor, background);
    QFETCH(QColor, chosen);
    QCOMPARE(vavizi::LegibleTextColor(wanted, background), chosen);
    // Besides matching the row, the chosen colour must itself reach MINIMUM_TEXT_CONTRAST, so a
    // row whose expected colour would not read fails here.
    QVERIFY(vavizi::ContrastRatio(chosen, background) >= MINIMUM_TEXT_CONTRAST);
  }

  // Each text role against its own background role; disabled text left to the desktop.
  void KeepTextLegibleSetsEachRole()
  {
    QLabel control;
    QPalette own = control.palette();
    // Each text role gets a background of its own: light green behind Text, dark grey behind
    // WindowText, and pale yellow behind ButtonText.
    own.setColor(QPalette::Base, QColor(217, 255, 223));
    own.setColor(QPalette::Window, QColor(53, 53, 53));
    own.setColor(QPalette::Button, QColor(255, 254, 196));
    // Only the disabled group's Text gets its own value; the last check shows that KeepTextLegible
    // leaves it as it was.
    own.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    control.setPalette(own);
    // A default palette with just the three text roles set, all to one light grey.
    QPalette wanted;
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
      wanted.setColor(role, QColor(240, 240, 240));

    KeepTextLegible(control, wanted);
    const QPalette& set = control.palette();
    // The light grey is kept only for WindowText, on the dark Window; the other two turn black on
    // their light backgrounds.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    {
      QCOMPARE(set.color(group, QPalette::Text), QColor(Qt::black));
      QCOMPARE(set.color(group, QPalette::WindowText), QColor(240, 240, 240));
      QCOMPARE(set.color(group, QPalette::ButtonText), QColor(Qt::black));
      // The background roles stay as the control set them.
      QCOMPARE(set.color(group, QPalette::Base), QColor(217, 255, 223));
    }
    QCOMPARE(set.color(QPalette::Disabled, QPalette::Text), QColor(127, 127, 127));
  }
};

}  // namespace vavizi

QTEST_MAIN(vavizi::LegibleColorTest)
#include "legible_color_test.moc"
