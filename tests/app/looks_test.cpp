// The windows as a desktop shows them. Run at scale factors 1, 1.5 and 2 (QT_SCALE_FACTOR, set by
// ctest): every text inside its panel or button at the layout's sizes, measured with the fonts the
// program uses and seen in the drawn pixels; every text legible under a dark desktop palette, with
// the layout's own colours kept; the group boxes' frames above the controls they hold; and question
// boxes without button pictures on a desktop that asks for them.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "application.h"
#include "form1_window_operations.h"
#include "launcher_entry.h"
#include "ui_Unit1.h"
#include "ui_Unit3.h"
#include "window_test_support.h"

#include "core/file_info.h"
#include "core/free_space.h"
#include "core/messages.h"
#include "core/progress.h"
#include "core/result_code.h"
#include "core/text_format.h"
#include "widgets/drive_combo_box.h"
#include "widgets/group_box.h"
#include "widgets/legible_color.h"
#include "widgets/panel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest>

#include <cmath>
#include <limits>

using vavizi::testing::BoxSeen;
using vavizi::testing::DialogAnswerer;

namespace
{

// The style an X11 desktop gives Qt (KDE, or the generic desktop of a bare X server): it asks for
// pictures on every dialog button.
class DesktopStyle : public QProxyStyle
{
public:
  DesktopStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override
  {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
      return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// A dark palette as a desktop sets it before the program's windows exist.
QPalette DarkPalette()
{
  QPalette dark;
  const QColor window(53, 53, 53);
  const QColor base(35, 35, 35);
  const QColor light_text(240, 240, 240);
  const QColor dimmed_text(127, 127, 127);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
  {
    dark.setColor(group, QPalette::Window, window);
    dark.setColor(group, QPalette::WindowText, light_text);
    dark.setColor(group, QPalette::Base, base);
    dark.setColor(group, QPalette::AlternateBase, window);
    dark.setColor(group, QPalette::Text, light_text);
    dark.setColor(group, QPalette::Button, window);
    dark.setColor(group, QPalette::ButtonText, light_text);
    dark.setColor(group, QPalette::ToolTipBase, base);
    dark.setColor(group, QPalette::ToolTipText, light_text);
    dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(group, QPalette::HighlightedText, Qt::white);
    dark.setColor(group, QPalette::Light, QColor(90, 90, 90));
    dark.setColor(group, QPalette::Midlight, QColor(70, 70, 70));
    dark.setColor(group, QPalette::Mid, QColor(45, 45, 45));
    dark.setColor(group, QPalette::Dark, QColor(25, 25, 25));
    dark.setColor(group, QPalette::Shadow, Qt::black);
  }
  dark.setColor(QPalette::Disabled, QPalette::Window, window);
  dark.setColor(QPalette::Disabled, QPalette::Base, base);
  dark.setColor(QPalette::Disabled, QPalette::Button, window);
  dark.setColor(QPalette::Disabled, QPalette::WindowText, dimmed_text);
  dark.setColor(QPalette::Disabled, QPalette::Text, dimmed_text);
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, dimmed_text);
  return dark;
}

// Every digit written as the widest digit of `metrics`: no number of as many digits is wider.
QString WidestDigits(const QString& text, const QFontMetrics& metrics)
{
  QChar widest = QLatin1Char('0');
  for (char digit = '1'; digit <= '9'; ++digit)
  {
    if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
      widest = QLatin1Char(digit);
  }
  QString result = text;
  for (QChar& character : result)
  {
    if (character.isDigit())
      character = widest;
  }
  return result;
}

// The device columns of `area` (logical pixels of an image drawn at `scale`) that lie wholly in it.
std::pair<int, int> DeviceColumns(const QRect& area, qreal scale)
{
  return {static_cast<int>(std::ceil(area.left() * scale)),
          static_cast<int>(std::floor((area.right() + 1) * scale)) - 1};
}

// The first and last columns of `image` within `columns` and the rows of `area` that hold a pixel
// of another colour than `background`: the ink of the text drawn there. {-1, -1} for none.
std::pair<int, int> InkColumns(const QImage& image, const QRect& area, qreal scale,
                               const QColor& background)
{
  const auto [left, right] = DeviceColumns(area, scale);
  const int top = static_cast<int>(std::ceil(area.top() * scale));
  const int bottom = static_cast<int>(std::floor((area.bottom() + 1) * scale)) - 1;
  int first = -1;
  int last = -1;
  for (int x = left; x <= right; ++x)
  {
    for (int y = top; y <= bottom; ++y)
    {
      const QColor pixel = image.pixelColor(x, y);
      const int difference = std::abs(pixel.red() - background.red()) +
                             std::abs(pixel.green() - background.green()) +
                             std::abs(pixel.blue() - background.blue());
      if (difference > 48)
      {
        if (first < 0)
          first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

// The text and background colours a control shows its text in.
std::pair<QColor, QColor> TextColours(const QWidget& widget)
{
  if (const auto* panel = qobject_cast<const vavizi::Panel*>(&widget))
    return {panel->TextColor(), panel->Color()};
  if (const auto* area = qobject_cast<const QAbstractScrollArea*>(&widget))
  {
    const QPalette& palette = area->viewport()->palette();
    return {palette.color(QPalette::Text), palette.color(QPalette::Base)};
  }
  if (qobject_cast<const QComboBox*>(&widget) != nullptr)
    return {widget.palette().color(QPalette::Text), widget.palette().color(QPalette::Base)};
  return {widget.palette().color(widget.foregroundRole()),
          widget.palette().color(widget.backgroundRole())};
}

}  // namespace

class LooksTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void textsFitTheirPanels_data();
  void textsFitTheirPanels();
  void buttonTextsFit_data();
  void buttonTextsFit();
  void groupBoxFramesHoldTheirControls_data();
  void groupBoxFramesHoldTheirControls();
  void textsLegibleOnADarkDesktop();
  void questionBoxesCarryNoButtonPictures();

private:
  void CheckLegible(const QWidget& window);

  QTemporaryDir m_folder;
};

void LooksTest::initTestCase()
{
  // As on an X11 desktop: the desktop's style comes first, the program's set-up after it.
  QApplication::setStyle(new DesktopStyle);
  vavizi::PrepareApplication(*qApp);
  // The browsers show the few folders above an empty one.
  QVERIFY(m_folder.isValid());
  QDir::setCurrent(m_folder.path());
}

void LooksTest::init()
{
  vavizi::CreateWindows();
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void LooksTest::cleanup()
{
  vavizi::DestroyWindows();
}

void LooksTest::textsFitTheirPanels_data()
{
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("panel");
  QTest::addColumn<QString>("text");  // null: the text the panel is laid out with
  QTest::addColumn<bool>("widest_digits");

  const QString laid_out;
  for (const char* label : {"Panel2", "Panel3", "Panel5", "Panel7", "Panel9", "Panel11", "Panel15"})
    QTest::newRow(label) << "Form1" << label << laid_out << false;
  QTest::newRow("Form3 Panel1") << "Form3"
                                << "Panel1" << laid_out << false;

  const auto text = [](const std::string& bytes) { return QString::fromStdString(bytes); };
  QTest::newRow("Panel6 CD image") << "Form1"
                                   << "Panel6" << text(vavizi::SizeText(734'003'200)) << false;
  QTest::newRow("Panel6 ten digits") << "Form1"
                                     << "Panel6" << text(vavizi::SizeText(9'999'999'999)) << true;
  const std::string largest_free =
      vavizi::FreeSpaceText(vavizi::FreeSpaceFigure(std::numeric_limits<std::int64_t>::max()));
  QTest::newRow("Panel13 largest free space") << "Form1"
                                              << "Panel13" << text(largest_free) << true;
  QTest::newRow("Panel14 largest free space") << "Form1"
                                              << "Panel14" << text(largest_free) << true;
  QTest::newRow("Panel12 unknown")
      << "Form1"
      << "Panel12" << text(vavizi::SectorSizeText("a.iso", 1)) << false;
  QTest::newRow("Panel12 2352") << "Form1"
                                << "Panel12" << text(vavizi::SectorSizeText("a.img", 2352))
                                << false;
  QTest::newRow("Panel8 date") << "Form1"
                               << "Panel8" << text(vavizi::DateText(0xFFFF)) << true;
  QTest::newRow("Panel10 time") << "Form1"
                                << "Panel10" << text(vavizi::TimeText(0xBF7D)) << true;
  QTest::newRow("Panel4 percent") << "Form1"
                                  << "Panel4" << text(vavizi::PercentText(100)) << false;
  QTest::newRow("Panel16 remaining")
      << "Form1"
      << "Panel16" << text(vavizi::RemainingText(9999 * 60 + 59)) << true;

  // The message panel: every message, each with the longest path the program has always held
  // (199 bytes) where it names one.
  const std::string folder = "/home/user/" + std::string(170, 'd') + "/";
  const std::string path = folder + std::string(199 - folder.size() - 4, 'n') + ".KEB";
  QVERIFY(path.size() == 199);
  // 199 bytes of a Japanese path: three bytes a character.
  std::string japanese_path = "/home/";
  const std::string japanese_name = "ディスク.ISO";
  while (japanese_path.size() + std::string("ゲームのディスク/").size() + japanese_name.size() <=
         199)
    japanese_path += "ゲームのディスク/";
  japanese_path += japanese_name;
  QVERIFY(japanese_path.size() > 190 && japanese_path.size() <= 199);
  for (const vavizi::Direction direction :
       {vavizi::Direction::KebToIso, vavizi::Direction::ImageToKeb})
  {
    for (int code = 0; code <= static_cast<int>(vavizi::ResultCode::AlreadyRunning); ++code)
    {
      const std::string message =
          vavizi::ResultMessage(direction, static_cast<vavizi::ResultCode>(code), path);
      if (message.empty())
        continue;
      const QByteArray name =
          QStringLiteral("Panel1 %1 code %2")
              .arg(direction == vavizi::Direction::KebToIso ? "to ISO" : "to KEB")
              .arg(code)
              .toUtf8();
      QTest::newRow(name.constData()) << "Form1"
                                      << "Panel1" << text(message) << false;
    }
  }
  QTest::newRow("Panel1 converting to")
      << "Form1"
      << "Panel1" << text(vavizi::FillPlaceholder(vavizi::text::CONVERTING_TO, path)) << false;
  QTest::newRow("Panel1 Japanese path")
      << "Form1"
      << "Panel1"
      << text(vavizi::ResultMessage(vavizi::Direction::ImageToKeb, vavizi::ResultCode::Done,
                                    japanese_path))
      << false;
  QTest::newRow("Panel1 path with parentheses")
      << "Form1"
      << "Panel1"
      << text(vavizi::ResultMessage(vavizi::Direction::KebToIso, vavizi::ResultCode::CannotOpen,
                                    "/media/disc (copy)/" + std::string(150, 'x') + " (1).ISO"))
      << false;
  QTest::newRow("Panel1 short path")
      << "Form1"
      << "Panel1"
      << text(vavizi::ResultMessage(vavizi::Direction::KebToIso, vavizi::ResultCode::Done,
                                    "/home/user/disc.ISO"))
      << false;
}

void LooksTest::textsFitTheirPanels()
{
  QFETCH(QString, window);
  QFETCH(QString, panel);
  QFETCH(QString, text);
  QFETCH(bool, widest_digits);

  QWidget* parent = window == QLatin1String("Form3") ? static_cast<QWidget*>(Form3) : Form1;
  parent->show();
  QVERIFY(QTest::qWaitForWindowExposed(parent));
  auto* shown = parent->findChild<vavizi::Panel*>(panel);
  QVERIFY(shown);
  if (text.isNull())
    text = shown->Text();
  QVERIFY(!text.isEmpty());
  const QFontMetrics metrics(shown->font());
  if (widest_digits)
    text = WidestDigits(text, metrics);
  shown->SetText(text);

  // Measured as laid out: the text drawn stands inside the border and bevel.
  const QString drawn = shown->ShownText();
  const int room = shown->TextArea().width();
  QVERIFY2(metrics.horizontalAdvance(drawn) <= room,
           qPrintable(QStringLiteral("%1 px in %2 px: %3")
                          .arg(metrics.horizontalAdvance(drawn))
                          .arg(room)
                          .arg(drawn)));
  if (shown->CurrentLook() != vavizi::Panel::MessageLook || metrics.horizontalAdvance(text) <= room)
  {
    QCOMPARE(drawn, text);
  }
  else
  {
    // Only the parenthesised value loses characters, from its middle: the message's own words, the
    // value's beginning and its end (the file's name) stay.
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    QVERIFY(open >= 0 && close > open);
    const QString head = text.left(open + 1);
    const QString tail = text.mid(close);
    QVERIFY2(drawn.startsWith(head) && drawn.endsWith(tail), qPrintable(drawn));
    const QString value = drawn.mid(head.size(), drawn.size() - head.size() - tail.size());
    const qsizetype mark = value.indexOf(QChar(0x2026));
    QVERIFY2(mark > 0 && mark < value.size() - 1, qPrintable(drawn));
    const QString original = text.mid(open + 1, close - open - 1);
    QVERIFY(original.startsWith(value.left(mark)));
    QVERIFY(original.endsWith(value.mid(mark + 1)));
    QVERIFY2(value.size() - mark - 1 >= 8, qPrintable(drawn));
  }

  // Seen as drawn, at the scale the desktop uses: the ink of the text keeps off the edges of the
  // area inside the bevel; a text too wide is cut there and touches both.
  const QImage image = shown->grab().toImage();
  const qreal scale = image.devicePixelRatio();
  const auto [left, right] = DeviceColumns(shown->TextArea(), scale);
  const auto [first_ink, last_ink] = InkColumns(image, shown->TextArea(), scale, shown->Color());
  QVERIFY2(first_ink > left && last_ink < right && first_ink <= last_ink,
           qPrintable(QStringLiteral("ink %1..%2 in %3..%4 at scale %5")
                          .arg(first_ink)
                          .arg(last_ink)
                          .arg(left)
                          .arg(right)
                          .arg(scale)));
}

void LooksTest::buttonTextsFit_data()
{
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("button");
  for (const char* name : {"Button1", "Button2", "BitBtn1"})
    QTest::newRow(name) << "Form1" << name;
  for (const char* name : {"Button1", "Button2"})
    QTest::newRow(QByteArray("Form3 ").append(name).constData()) << "Form3" << name;
  QTest::newRow("AboutBox OKButton") << "AboutBox"
                                     << "OKButton";
}

void LooksTest::buttonTextsFit()
{
  QFETCH(QString, window);
  QFETCH(QString, button);
  QWidget* parent = Form1;
  if (window == QLatin1String("Form3"))
    parent = Form3;
  else if (window == QLatin1String("AboutBox"))
    parent = AboutBox;
  auto* shown = parent->findChild<QPushButton*>(button);
  QVERIFY(shown);

  // The picture, the gap the style keeps after it and the text fit the button's contents area.
  QStyleOptionButton option;
  option.initFrom(shown);
  option.text = shown->text();
  option.icon = shown->icon();
  option.iconSize = shown->iconSize();
  const QRect contents =
      shown->style()->subElementRect(QStyle::SE_PushButtonContents, &option, shown);
  QString text = shown->text();
  text.remove(QLatin1Char('&'));
  int width = shown->fontMetrics().horizontalAdvance(text);
  if (!shown->icon().isNull())
    width += shown->iconSize().width() + 4;
  QVERIFY2(width <= contents.width(),
           qPrintable(QStringLiteral("%1 px in %2 px").arg(width).arg(contents.width())));
}

void LooksTest::groupBoxFramesHoldTheirControls_data()
{
  QTest::addColumn<QString>("box");
  QTest::newRow("GroupBox1") << "GroupBox1";
  QTest::newRow("GroupBox2") << "GroupBox2";
}

void LooksTest::groupBoxFramesHoldTheirControls()
{
  QFETCH(QString, box);
  auto* group = Form1->findChild<vavizi::GroupBox*>(box);
  QVERIFY(group);
  const QRect area = group->geometry();
  // The top line runs along the top of the box, with the caption standing on it.
  const int line = area.top() + group->FrameTop();
  QVERIFY(group->FrameTop() >= 0);
  const QRect caption = group->CaptionArea().translated(area.topLeft());
  QVERIFY(caption.top() <= line && line + 1 <= caption.bottom());
  QVERIFY(caption.right() < area.right());

  // Every control the box holds, its own children and the browser controls the layout puts inside
  // its frame, lies below the line's two rows.
  int held = 0;
  for (QWidget* control : Form1->centralWidget()->findChildren<QWidget*>())
  {
    if (control == group || !control->isVisibleTo(Form1) || control->isWindow())
      continue;
    const QRect place(control->mapTo(Form1->centralWidget(), QPoint(0, 0)), control->size());
    const bool laid_out_in_box =
        control->parentWidget() == group || control->parentWidget() == Form1->centralWidget();
    if (!laid_out_in_box || !area.contains(place))
      continue;
    ++held;
    QVERIFY2(place.top() > line + 1, qPrintable(control->objectName()));
  }
  QVERIFY(held >= 3);
}

void LooksTest::CheckLegible(const QWidget& window)
{
  for (const QWidget* control : window.findChildren<QWidget*>())
  {
    if (!control->isVisible() || !control->isEnabled() || control->isWindow())
      continue;
    const auto [text, background] = TextColours(*control);
    const double contrast = vavizi::ContrastRatio(text, background);
    QVERIFY2(contrast >= vavizi::MINIMUM_TEXT_CONTRAST,
             qPrintable(QStringLiteral("%1 %2 (%3): %4 on %5, contrast %6")
                            .arg(window.objectName(), control->objectName(),
                                 control->metaObject()->className(), text.name(), background.name())
                            .arg(contrast, 0, 'f', 2)));
  }
}

void LooksTest::textsLegibleOnADarkDesktop()
{
  // The desktop's palette is set before the program makes its windows.
  vavizi::DestroyWindows();
  const QPalette desktop = QApplication::palette();
  QApplication::setPalette(DarkPalette());
  vavizi::CreateWindows();
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
  Form1->ui->Button2->show();  // as during a run
  AboutBox->show();
  Form3->show();
  QVERIFY(QTest::qWaitForWindowExposed(Form3));

  CheckLegible(*Form1);
  CheckLegible(*AboutBox);
  CheckLegible(*Form3);

  // The layout's colours stay: the panels and the browser controls are drawn in their own.
  for (vavizi::Panel* panel : Form1->findChildren<vavizi::Panel*>())
    panel->SetText(QString());
  const QImage client = Form1->centralWidget()->grab().toImage();
  const qreal scale = client.devicePixelRatio();
  const auto pixel = [&](const QWidget* control, QPoint point)
  { return client.pixelColor(control->mapTo(Form1->centralWidget(), point) * scale); };
  for (const vavizi::Panel* panel : Form1->findChildren<vavizi::Panel*>())
    QCOMPARE(pixel(panel, panel->TextArea().center()), panel->Color());
  QCOMPARE(Form1->ui->Panel2->Color(), QColor(255, 254, 196));
  QCOMPARE(Form1->ui->Panel6->Color(), QColor(231, 231, 231));
  QCOMPARE(Form1->ui->Panel15->Color(), QColor(168, 238, 255));
  const struct
  {
    QWidget* control;
    QColor colour;
  } browsers[] = {
      {Form1->ui->DirectoryListBox1, QColor(217, 255, 223)},
      {Form1->ui->FileListBox1, QColor(151, 255, 203)},
      {Form1->ui->DirectoryListBox2, QColor(219, 221, 255)},
  };
  for (const auto& [control, colour] : browsers)
  {
    QCOMPARE(control->palette().color(QPalette::Base), colour);
    // Below the few folders of the temporary folder the test runs in.
    QCOMPARE(pixel(control, QPoint(6, control->height() - 6)), colour);
  }
  for (const auto& [combo, colour] : {std::pair{Form1->ui->DriveComboBox1, QColor(217, 255, 223)},
                                      std::pair{Form1->ui->DriveComboBox2, QColor(219, 221, 255)}})
  {
    QCOMPARE(pixel(combo, QPoint(combo->ButtonArea().left() - 4, combo->height() / 2)), colour);
  }

  // A desktop that turns dark while the program runs gets the same.
  vavizi::DestroyWindows();
  QApplication::setPalette(desktop);
  vavizi::CreateWindows();
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
  QApplication::setPalette(DarkPalette());
  Form1->ui->Button2->show();
  const QPalette& button = Form1->ui->Button2->palette();
  QTRY_VERIFY(
      vavizi::ContrastRatio(button.color(QPalette::ButtonText), button.color(QPalette::Button)) >=
      vavizi::MINIMUM_TEXT_CONTRAST);
  CheckLegible(*Form1);
  QApplication::setPalette(desktop);
}

void LooksTest::questionBoxesCarryNoButtonPictures()
{
  DialogAnswerer answerer;
  answerer.SetOtherAnswers(true);
  answerer.Start();
  vavizi::LauncherEntry launcher([](const QDBusMessage&) {});
  vavizi::Form1WindowOperations window(*Form1, launcher);
  QVERIFY(window.Ask(vavizi::Question::Overwrite));
  answerer.Stop();
  QCOMPARE(answerer.boxes.size(), 1);
  const BoxSeen& box = answerer.boxes.front();
  QCOMPARE(box.icon, QMessageBox::NoIcon);
  QVERIFY(!box.button_icons);
  QCOMPARE(box.buttons, QStringList({QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
}

QTEST_MAIN(LooksTest)
#include "looks_test.moc"
