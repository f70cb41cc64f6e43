// A panel showing one line of text centred over a background colour, in the three looks of the
// main window: a label (raised one-pixel bevel), a value (sunken single border around a raised
// one-pixel bevel, black text) and the message panel (sunken single border only). Setting the text
// it already shows costs nothing; a conversion sets its figures once per run of sectors. Assistive
// technology reads the text as the panel's name (panel_accessible.h) and hears of each change.
//
// Its text is drawn in a colour that reads on its own background whatever the desktop's colours
// (see legible_color.h). A message names its value (a path, an extension) in parentheses; where
// the line is wider than the message panel, the value loses characters from its middle and the
// message's own words stay whole.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <string>

namespace vavizi
{

// The look, colour and text are also Qt properties ("look", "color", "text") so that window
// descriptions can set them.
class Panel : public QFrame
{
  Q_OBJECT
  Q_PROPERTY(Look look READ CurrentLook WRITE SetLook)
  Q_PROPERTY(QColor color READ Color WRITE SetColor)
  Q_PROPERTY(QString text READ Text WRITE SetText)

public:
  enum Look
  {
    LabelLook,    // raised one-pixel bevel, no border
    ValueLook,    // sunken single border around a raised one-pixel bevel, black text
    MessageLook,  // sunken single border, no bevel
  };
  Q_ENUM(Look)

  static constexpr int BEVEL_WIDTH = 1;
  // The sunken single border, two pixels as drive-letter systems draw it.
  static constexpr int BORDER_WIDTH = 2;
  // Space a message keeps from the border on each side.
  static constexpr int MESSAGE_MARGIN = 4;

  // A label panel in the button colour, empty.
  explicit Panel(QWidget* parent = nullptr);
  // An empty panel of `look` in the button colour.
  explicit Panel(Look look, QWidget* parent = nullptr);

  // The look drawn.
  [[nodiscard]] Look CurrentLook() const { return m_look; }
  // Changes the look; schedules a repaint if it changed.
  void SetLook(Look look);

  // The background colour inside the border and bevel.
  [[nodiscard]] QColor Color() const { return m_color; }
  // Fills the panel inside its border and bevel with `color`; schedules a repaint if it changed.
  void SetColor(const QColor& color);

  // The text set.
  [[nodiscard]] QString Text() const { return m_text; }
  // The text as drawn: the text set, or in the message look, the text with the middle of its
  // parenthesised value elided where the whole line would not fit within MESSAGE_MARGIN of the
  // border.
  [[nodiscard]] QString ShownText() const;
  // The area inside the border and bevel, where the text is drawn.
  [[nodiscard]] QRect TextArea() const;
  // The colour the text is drawn in: black in the value look, the desktop's window-text colour
  // otherwise, each replaced by black or white where it would not read on the panel's colour.
  [[nodiscard]] QColor TextColor() const;
  // Shows `text`; a repaint is scheduled only when it differs from the text shown.
  void SetText(const QString& text);
  // The same for UTF-8 text.
  void SetText(const std::string& text);
  void SetText(const char* text);

  // The panel (or other control) whose text says what this one shows, for assistive technology.
  [[nodiscard]] QWidget* Label() const { return m_label; }
  void SetLabel(QWidget* label) { m_label = label; }

  // Paints the panel now, before returning, without processing other events.
  void RepaintNow();

  [[nodiscard]] QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Look m_look = LabelLook;
  QColor m_color;
  QString m_text;
  QPointer<QWidget> m_label;
};

}  // namespace vavizi
