// Contrast of colours, and text colours chosen by it.
#include "widgets/legible_color.h"

#include <QWidget>

#include <cmath>

namespace vavizi
{
namespace
{

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double Luminance(const QColor& color)
{
  const auto linear = [](float channel)
  {
    const double value = channel;
    // This is the sRGB decoding curve: a channel of 0.5 gives about 0.214, so mid grey is much
    // darker than half in linear light.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  // The weights sum to 1, so white gives 1 and black 0.
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
         0.0722 * linear(color.blueF());
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second)
{
  const double a = Luminance(first);
  const double b = Luminance(second);
  // The 0.05 offsets keep black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor LegibleTextColor(const QColor& wanted, const QColor& background)
{
  if (ContrastRatio(wanted, background) >= MINIMUM_TEXT_CONTRAST)
    return wanted;
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  // When black and white contrast equally, black is chosen.
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

void KeepTextLegible(QWidget& widget, const QPalette& wanted)
{
  static constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> PAIRS[] = {
      {QPalette::Text, QPalette::Base},
      {QPalette::WindowText, QPalette::Window},
      {QPalette::ButtonText, QPalette::Button},
  };
  QPalette palette = widget.palette();
  // Disabled is left out, so dimmed text keeps the palette's own colour.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
  {
    for (const auto& [text, background] : PAIRS)
    {
      palette.setColor(
          group, text,
          LegibleTextColor(wanted.color(group, text), palette.color(group, background)));
    }
  }
  widget.setPalette(palette);
}

}  // namespace vavizi
