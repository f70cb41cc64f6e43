// What assistive technology reads of a panel. A panel draws its text itself, so without this a
// screen reader finds an empty frame: here a panel is a label whose name is its text, the message
// panel a status bar, and a value panel names the label panel beside it.
#pragma once

#include <QAccessibleWidget>

namespace vavizi
{

class Panel;

class PanelAccessible : public QAccessibleWidget
{
public:
  explicit PanelAccessible(Panel* panel);

  // StatusBar for the message look, StaticText for the others.
  [[nodiscard]] QAccessible::Role role() const override;
  // The name is the text shown; the description the tool tip.
  [[nodiscard]] QString text(QAccessible::Text kind) const override;
  // The panel set as this one's label, if any.
  [[nodiscard]] QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override;

private:
  [[nodiscard]] Panel* ThePanel() const;
};

// Makes every Panel answer through PanelAccessible; installed once, by the first panel made.
void InstallPanelAccessibility();

}  // namespace vavizi
