// The version dialog's version line.
#include "version_label.h"

namespace vavizi
{

QString VersionLabel(int major, int minor)
{
  QString label = QString::fromUtf16(u"\uFF36\uFF45\uFF52\uFF0E\u3000");
  // Full-width digits follow U+FF10 in order, as the ASCII ones follow '0'.
  for (const QChar digit : QString::number(major))
    label += QChar(static_cast<char16_t>(u'\uFF10' + (digit.unicode() - u'0')));
  label += QChar(u'\uFF0E');
  label += QString::number(minor);
  return label;
}

}  // namespace vavizi
