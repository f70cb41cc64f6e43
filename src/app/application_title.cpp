// The main window's caption made from the application title.
#include "application_title.h"

#include "core/messages.h"

namespace vavizi
{

QString MainWindowCaption(const std::string& application_title)
{
  const QString name = QString::fromUtf8(text::APP_TITLE);
  if (application_title == text::APP_TITLE)
    return name;
  return name + QStringLiteral(" — ") + QString::fromStdString(application_title);
}

}  // namespace vavizi
