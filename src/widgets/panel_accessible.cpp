// The panel's accessible interface and the factory that hands it out.
#include "widgets/panel_accessible.h"

#include "widgets/panel.h"

#include <QAccessible>

namespace vavizi
{

namespace
{

QAccessibleInterface* PanelInterface(const QString& class_name, QObject* object)
{
  // Qt asks each installed factory for an interface; a name that isn't Panel's gets nullptr, so
  // other factories and Qt's defaults answer for everything else.
  if (class_name != QLatin1String(Panel::staticMetaObject.className()))
    return nullptr;
  // A null cast also gives nullptr rather than an interface over something that isn't a Panel.
  auto* panel = qobject_cast<Panel*>(object);
  return panel ? new PanelAccessible(panel) : nullptr;
}

}  // namespace

PanelAccessible::PanelAccessible(Panel* panel) : QAccessibleWidget(panel, QAccessible::StaticText)
{
}

Panel* PanelAccessible::ThePanel() const
{
  // Sound only because the constructor takes a Panel*, so widget() is always that panel.
  return static_cast<Panel*>(widget());
}

QAccessible::Role PanelAccessible::role() const
{
  return ThePanel()->CurrentLook() == Panel::MessageLook ? QAccessible::StatusBar
                                                         : QAccessible::StaticText;
}

QString PanelAccessible::text(QAccessible::Text kind) const
{
  // Text(), not ShownText(): a message whose value is elided on screen is still read whole.
  if (kind == QAccessible::Name)
    return ThePanel()->Text();
  return QAccessibleWidget::text(kind);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> PanelAccessible::relations(
    QAccessible::Relation match) const
{
  auto found = QAccessibleWidget::relations(match);
  // Label() is a QPointer, so a destroyed label reads as null and adds nothing.
  if ((match & QAccessible::Label) && ThePanel()->Label())
  {
    if (QAccessibleInterface* label = QAccessible::queryAccessibleInterface(ThePanel()->Label()))
      found.append({label, QAccessible::Label});
  }
  return found;
}

void InstallPanelAccessibility()
{
  // The static initialiser runs once, however many panels call this, so the factory is never
  // installed twice.
  static const bool installed = []
  {
    QAccessible::installFactory(PanelInterface);
    return true;
  }();
  (void)installed;
}

}  // namespace vavizi
