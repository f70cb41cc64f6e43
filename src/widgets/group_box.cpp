// The group box with its caption on the frame's top line.
#include "widgets/group_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <qdrawutil.h>

namespace vavizi
{
namespace
{

// Space kept clear of the line on each side of the caption.
constexpr int CAPTION_GAP = 2;

}  // namespace

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent) {}

int GroupBox::FrameTop() const
{
  // The line's two rows (shadow, then light) straddle the caption's middle.
  return fontMetrics().height() / 2 - 1;
}

QRect GroupBox::CaptionArea() const
{
  if (title().isEmpty())
    return {};
  const QFontMetrics metrics = fontMetrics();
  return {CAPTION_LEFT - CAPTION_GAP, 0, metrics.horizontalAdvance(title()) + 2 * CAPTION_GAP,
          metrics.height()};
}

void GroupBox::paintEvent(QPaintEvent* /*event*/)
{
  QPainter painter(this);
  const QPalette& colours = palette();
  // An etched line: a shadow line with a light one beside it, as the buttons' bevels are lit.
  const QRect frame = rect().adjusted(0, FrameTop(), 0, 0);
  qDrawShadeRect(&painter, frame, colours, true, 1, 0);

  const QRect caption = CaptionArea();
  if (caption.isEmpty())
    return;
  painter.fillRect(caption, colours.color(backgroundRole()));
  painter.setPen(colours.color(foregroundRole()));
  painter.setFont(font());
  painter.drawText(caption.adjusted(CAPTION_GAP, 0, -CAPTION_GAP, 0),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                   title());
}

}  // namespace vavizi
