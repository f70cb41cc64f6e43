// Names and labels that let a screen reader tell the controls apart. The panels name themselves by
// their text; what is set here is what a sighted user reads from a control's surroundings: the
// label panel beside a value, the heading over a list, the panel over the description box.
#pragma once

namespace Ui
{
class TForm1;
class TForm3;
}  // namespace Ui

namespace vavizi
{

void NameMainWindowControls(Ui::TForm1& ui);
void NameDescriptionDialogControls(Ui::TForm3& ui);

}  // namespace vavizi
