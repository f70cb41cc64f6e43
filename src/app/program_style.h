// The program's style: the desktop's own style, whatever it is, with the one difference the
// program's message boxes need. Their buttons carry no pictures ("はい(Y)", "いいえ(N)" as words
// only), where the desktop themes of X11 desktops (KDE, the generic one) ask Qt to put them on
// every button of a dialog.
#pragma once

#include <QProxyStyle>

namespace vavizi
{

class ProgramStyle : public QProxyStyle
{
  Q_OBJECT

public:
  // Over `desktop_style`, which it takes ownership of.
  explicit ProgramStyle(QStyle* desktop_style);

  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returned = nullptr) const override;
};

// Puts ProgramStyle over the application's present style (the desktop's, or the one a test set);
// does nothing when it is there already.
void UseProgramStyle();

}  // namespace vavizi
