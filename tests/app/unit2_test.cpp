// The version dialog: its version text to the character and the rule that makes it from the
// version numbers, OK, Enter and the close box hiding it while Escape does nothing, its icon and
// layout, and its centring over the main window each time it is shown, and only then.
#include "Unit2.h"

#include "dialog_test.h"
#include "version_label.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <memory>

namespace
{

// Each way of trying to dismiss the dialog, one per row of KeysAndButtons_data.
enum class Press
{
  ClickOk,
  EnterOnOk,
  ReturnOnDialog,
  CloseBox,
  EscapeOnOk,
  EscapeOnDialog,
};

}  // namespace

// Registers Press with the meta-type system so that QTest::addColumn<Press> and QFETCH can carry
// it as row data.
Q_DECLARE_METATYPE(Press)

class TAboutBoxTest : public dialog_test::PlacementTests
{
  Q_OBJECT

private:
  // Made new before each test function and each data row, and destroyed after, so every test
  // starts from a dialog that has never been shown.
  std::unique_ptr<TAboutBox> m_dialog;

  QLabel* Label(const char* name) const
  {
    // findChild searches all descendants by objectName and gives null when none matches, which
    // callers do not check.
    return m_dialog->findChild<QLabel*>(QString::fromLatin1(name));
  }
  QPushButton* OKButton() const
  {
    return m_dialog->findChild<QPushButton*>(QStringLiteral("OKButton"));
  }
  void Show()
  {
    // Waiting for exposure lets the mouse and key events that follow reach a window that is really
    // on screen; if it fails, QVERIFY only returns from Show, and the calling test goes on.
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
  }

  // Hooks for the shared placement tests in dialog_test::PlacementTests; the OK button is the
  // widget used for hovering, and no caret widget is given.
  QDialog& Dialog() override { return *m_dialog; }
  void SetMainWindow(QWidget* main_window) override { m_dialog->SetMainWindow(main_window); }
  void ShowAsTheProgram() override { Show(); }
  QWidget& HoverTarget() override { return *OKButton(); }
  QWidget* Caret() override { return nullptr; }
  QString ScreenshotName() const override { return QStringLiteral("version-dialog.png"); }

private slots:
  // Runs once, before the first test.
  void initTestCase() { dialog_test::PrepareAsTheProgram(); }
  void init() { m_dialog = std::make_unique<TAboutBox>(); }
  void cleanup() { m_dialog.reset(); }

  // Full-width "Ｖｅｒ．", an ideographic space, full-width "１．" and a half-width 3.
  void VersionTextIsExact()
  {
    const QString want = QString::fromUtf16(u"\uFF36\uFF45\uFF52\uFF0E\u3000\uFF11\uFF0E\u0033");
    QCOMPARE(Label("Version")->text(), want);
    QCOMPARE(Label("ProductName")->text(), QStringLiteral("VAVIZI"));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  }

  // The major number's every digit full-width, the minor number as it is.
  void VersionLabelFromNumbers_data()
  {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("label");
    QTest::newRow("1.3") << 1 << 3 << QString::fromUtf16(u"Ｖｅｒ．　１．3");
    QTest::newRow("0.9") << 0 << 9 << QString::fromUtf16(u"Ｖｅｒ．　０．9");
    QTest::newRow("two-digit minor") << 2 << 10 << QString::fromUtf16(u"Ｖｅｒ．　２．10");
    // A two-digit major turns into two full-width digits, 12 giving "１２".
    QTest::newRow("two-digit major") << 12 << 0 << QString::fromUtf16(u"Ｖｅｒ．　１２．0");
    // 1234567890 still fits in an int and holds each of the ten digits once, so every digit's
    // mapping is checked.
    QTest::newRow("every digit") << 1234567890 << 5
                                 << QString::fromUtf16(u"Ｖｅｒ．　１２３４５６７８９０．5");
  }
  void VersionLabelFromNumbers()
  {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, label);
    QCOMPARE(vavizi::VersionLabel(major, minor), label);
  }

  void KeysAndButtons_data()
  {
    QTest::addColumn<Press>("press");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("OK hides") << Press::ClickOk << true;
    QTest::newRow("Enter on OK hides") << Press::EnterOnOk << true;
    QTest::newRow("Return on the dialog hides") << Press::ReturnOnDialog << true;
    QTest::newRow("close box hides") << Press::CloseBox << true;
    QTest::newRow("Escape on OK does nothing") << Press::EscapeOnOk << false;
    QTest::newRow("Escape on the dialog does nothing") << Press::EscapeOnDialog << false;
  }
  void KeysAndButtons()
  {
    QFETCH(Press, press);
    QFETCH(bool, hidden);
    Show();
    // The dialog must be modeless, so that showing it leaves the main window usable.
    QCOMPARE(m_dialog->isModal(), false);
    switch (press)
    {
      case Press::ClickOk:
        QTest::mouseClick(OKButton(), Qt::LeftButton);
        break;
      case Press::EnterOnOk:
        // Key_Enter is the keypad key and Key_Return the main one; both must hide the dialog.
        QTest::keyClick(OKButton(), Qt::Key_Enter);
        break;
      case Press::ReturnOnDialog:
        QTest::keyClick(m_dialog.get(), Qt::Key_Return);
        break;
      case Press::CloseBox:
        // close() goes through the same close event as the title bar's close box.
        m_dialog->close();
        break;
      case Press::EscapeOnOk:
        QTest::keyClick(OKButton(), Qt::Key_Escape);
        break;
      case Press::EscapeOnDialog:
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        break;
    }
    // The Escape rows expect the dialog still visible, so its reject path must not hide it.
    QCOMPARE(m_dialog->isHidden(), hidden);
  }

  void ShownAgainAfterOk()
  {
    Show();
    QTest::mouseClick(OKButton(), Qt::LeftButton);
    // A second show after OK must work, so OK only hides the dialog and must not delete it.
    Show();
    QVERIFY(m_dialog->isVisible());
  }

  void IsAFixedDialogWithCloseBoxOnly()
  {
    Show();
    QCOMPARE(m_dialog->size(), QSize(298, 184));
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    const Qt::WindowFlags flags = m_dialog->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  }

  // The labels size themselves to their text; every one must still lie inside the panel's bevel.
  void LabelsFitInsideThePanel_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("ProductName") << QStringLiteral("ProductName") << QPoint(80, 24);
    QTest::newRow("Version") << QStringLiteral("Version") << QPoint(120, 48);
    QTest::newRow("third line") << QStringLiteral("Comments") << QPoint(80, 80);
  }
  void LabelsFitInsideThePanel()
  {
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    // contentsRect leaves out the frame's width, so a label inside it does not overlap the bevel.
    const auto* panel = m_dialog->findChild<QFrame*>(QStringLiteral("Panel1"));
    const auto* label = m_dialog->findChild<QLabel*>(name);
    QVERIFY(panel && label);
    QCOMPARE(label->parentWidget(), panel);
    QCOMPARE(label->pos(), position);
    QVERIFY(!label->text().isEmpty());
    // Both rectangles are in the panel's coordinates, since the label's parent is the panel, as
    // checked above.
    QVERIFY2(
        panel->contentsRect().contains(label->geometry()),
        qPrintable(QStringLiteral("%1 ends at x %2").arg(name).arg(label->geometry().right())));
    // A label narrower than its text's advance would clip the last characters.
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
  }

  // 32 x 32 in at most 16 colours, shown stretched to the 33 x 33 picture.
  void IconIsSixteenColoursStretched()
  {
    const QImage icon(QStringLiteral(":/vavizi.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    // Collects the distinct pixel values; a palette of 16 entries allows at most 16.
    for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x)
        colours.insert(icon.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));

    const QPixmap shown = Label("ProgramIcon")->pixmap();
    QCOMPARE(shown.size(), QSize(33, 33));
    QSet<QRgb> shown_colours;
    const QImage shown_image = shown.toImage();
    for (int y = 0; y < shown_image.height(); ++y)
      for (int x = 0; x < shown_image.width(); ++x)
        shown_colours.insert(shown_image.pixel(x, y));
    // Scaling 32 to 33 with smoothing would blend neighbouring pixels into new colours, so the
    // stretched copy may not have more colours than the source.
    QVERIFY(shown_colours.size() <= colours.size());
  }
};

// QTEST_MAIN builds the application object that the widgets need and runs each slot; the moc
// include is required because Q_OBJECT sits in this .cpp file.
QTEST_MAIN(TAboutBoxTest)
#include "unit2_test.moc"
