// The desktop's style without pictures on dialog buttons.
#include "program_style.h"

#include <QApplication>

namespace vavizi
{

ProgramStyle::ProgramStyle(QStyle* desktop_style) : QProxyStyle(desktop_style) {}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returned) const
{
  if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
    return 0;
  return QProxyStyle::styleHint(hint, option, widget, returned);
}

void UseProgramStyle()
{
  QStyle* present = QApplication::style();
  if (qobject_cast<ProgramStyle*>(present) != nullptr)
    return;
  // The proxy becomes the present style's parent, so the application does not delete it when the
  // proxy takes its place.
  QApplication::setStyle(new ProgramStyle(present));
}

}  // namespace vavizi
