// The controls' names for assistive technology.
#include "assistive_names.h"

#include "ui_Unit1.h"
#include "ui_Unit3.h"

#include "widgets/panel.h"

#include <QLabel>

namespace vavizi
{

namespace
{

// A drive selector's name is, on Linux, the drive it shows; what it is for comes from a label whose
// buddy it is. The label is never shown: the group box's heading says it on the screen.
void LabelDriveSelector(QWidget* selector, const QString& text)
{
  auto* label = new QLabel(text, selector->parentWidget());
  label->setObjectName(selector->objectName() + QStringLiteral("Label"));
  label->setBuddy(selector);
  label->hide();
  // Read where the platform takes the name from the control itself.
  selector->setAccessibleName(text);
}

}  // namespace

void NameMainWindowControls(Ui::TForm1& ui)
{
  LabelDriveSelector(ui.DriveComboBox1, QStringLiteral("変換対象ファイルのドライブ"));
  LabelDriveSelector(ui.DriveComboBox2, QStringLiteral("変換後格納フォルダのドライブ"));
  ui.DirectoryListBox1->setAccessibleName(QStringLiteral("変換対象ファイルのフォルダ"));
  ui.DirectoryListBox2->setAccessibleName(ui.GroupBox2->title());
  ui.FileListBox1->setAccessibleName(ui.Panel3->Text());
  ui.ProgressBar1->setAccessibleName(ui.Panel2->Text());

  ui.Panel4->SetLabel(ui.Panel2);
  ui.Panel6->SetLabel(ui.Panel5);
  ui.Panel8->SetLabel(ui.Panel7);
  ui.Panel10->SetLabel(ui.Panel9);
  ui.Panel12->SetLabel(ui.Panel11);
  ui.Panel16->SetLabel(ui.Panel15);
}

void NameDescriptionDialogControls(Ui::TForm3& ui)
{
  ui.Edit1->setAccessibleName(ui.Panel1->Text());
}

}  // namespace vavizi
