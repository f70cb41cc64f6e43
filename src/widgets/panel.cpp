// The panel, drawn by hand so that its border and bevel are exactly those of the three looks.
#include "widgets/panel.h"

#include "platform/display_name.h"
#include "widgets/legible_color.h"
#include "widgets/panel_accessible.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace vavizi
{

Panel::Panel(QWidget* parent) : Panel(LabelLook, parent) {}

Panel::Panel(Look look, QWidget* parent)
    : QFrame(parent), m_look(look), m_color(palette().color(QPalette::Button))
{
  setFrameShape(QFrame::NoFrame);
  InstallPanelAccessibility();
}

void Panel::SetLook(Look look)
{
  if (look != m_look)
  {
    m_look = look;
    update();
  }
}

void Panel::SetColor(const QColor& color)
{
  if (color != m_color)
  {
    m_color = color;
    update();
  }
}

void Panel::SetText(const QString& text)
{
  if (text != m_text)
  {
    m_text = text;
    update();
    // The name is the text: a screen reader, when one listens, announces the change.
    if (QAccessible::isActive())
    {
      QAccessibleEvent changed(this, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&changed);
    }
  }
}

void Panel::SetText(const std::string& text)
{
  // Messages name paths, whose bytes may be CP932.
  SetText(DisplayText(text));
}

void Panel::SetText(const char* text)
{
  SetText(QString::fromUtf8(text));
}

void Panel::RepaintNow()
{
  repaint();
}

QSize Panel::sizeHint() const
{
  return {65, 25};
}

QRect Panel::TextArea() const
{
  const int border = m_look == LabelLook ? 0 : BORDER_WIDTH;
  const int bevel = m_look == MessageLook ? 0 : BEVEL_WIDTH;
  const int inset = border + bevel;
  return rect().adjusted(inset, inset, -inset, -inset);
}

QColor Panel::TextColor() const
{
  const QColor wanted =
      m_look == ValueLook ? QColor(Qt::black) : palette().color(QPalette::WindowText);
  return LegibleTextColor(wanted, m_color);
}

QString Panel::ShownText() const
{
  if (m_look != MessageLook)
    return m_text;
  // A message that has to be shortened keeps a little space from the border.
  const int room = TextArea().width() - 2 * MESSAGE_MARGIN;
  const QFontMetrics metrics(font());
  if (metrics.horizontalAdvance(m_text) <= room)
    return m_text;

  // The message's words are what stands outside its first "(" and its last ")": a path may hold
  // parentheses of its own, the messages' words hold none.
  const qsizetype open = m_text.indexOf(QLatin1Char('('));
  const qsizetype close = m_text.lastIndexOf(QLatin1Char(')'));
  if (open < 0 || close <= open)
    return metrics.elidedText(m_text, Qt::ElideRight, room);
  const QString head = m_text.left(open + 1);
  const QString value = m_text.mid(open + 1, close - open - 1);
  const QString tail = m_text.mid(close);
  // Eliding the value alone may leave the joined line a pixel too wide (kerning across the joins).
  int value_room = room - metrics.horizontalAdvance(head) - metrics.horizontalAdvance(tail);
  QString shown;
  do
  {
    shown = head + metrics.elidedText(value, Qt::ElideMiddle, std::max(value_room, 0)) + tail;
    --value_room;
  } while (metrics.horizontalAdvance(shown) > room && value_room >= 0);
  return shown;
}

void Panel::paintEvent(QPaintEvent* /*event*/)
{
  QPainter painter(this);
  QRect area = rect();
  const QPalette& colours = palette();

  if (m_look == ValueLook || m_look == MessageLook)
  {
    qDrawWinPanel(&painter, area, colours, true);
    area.adjust(BORDER_WIDTH, BORDER_WIDTH, -BORDER_WIDTH, -BORDER_WIDTH);
  }
  painter.fillRect(area, m_color);
  if (m_look == LabelLook || m_look == ValueLook)
    qDrawShadePanel(&painter, area, colours, false, BEVEL_WIDTH);

  painter.setPen(TextColor());
  painter.setFont(font());
  painter.drawText(TextArea(), Qt::AlignCenter | Qt::TextSingleLine, ShownText());
}

}  // namespace vavizi
