// Text colours that stay readable on the backgrounds the window fixes. The window keeps its own
// light colours on every desktop, while its text colours come from the desktop: on a dark desktop
// that text is light, and light on light cannot be read. A colour is kept wherever it contrasts
// enough with its background; otherwise black or white, whichever reads better, takes its place.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace vavizi
{

// The least contrast at which text counts as readable: the ratio the web's accessibility
// guidelines ask of ordinary text.
inline constexpr double MINIMUM_TEXT_CONTRAST = 4.5;

// The contrast ratio of two colours, from 1 (the same lightness) to 21 (black on white); the
// order does not matter. Alpha is ignored.
[[nodiscard]] double ContrastRatio(const QColor& first, const QColor& second);

// `wanted` where it reads on `background` at MINIMUM_TEXT_CONTRAST; otherwise black or white,
// whichever contrasts more.
[[nodiscard]] QColor LegibleTextColor(const QColor& wanted, const QColor& background);

// Sets the text colours of `widget` (Text on Base, WindowText on Window, ButtonText on Button)
// for the active and inactive states: each is the colour `wanted` gives, made legible on the
// widget's own background of that role. Disabled text keeps the desktop's dimmed colour.
void KeepTextLegible(QWidget& widget, const QPalette& wanted);

}  // namespace vavizi
