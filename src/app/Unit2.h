// The version dialog: the program's icon, name and version. Modeless; OK, Enter and the close box
// hide it, Escape does nothing; it centres itself over the main window each time it is shown.
#pragma once

#include <QDialog>

namespace vavizi
{
class DialogPlacement;
}

namespace Ui
{
class TAboutBox;
}

class TAboutBox : public QDialog
{
  Q_OBJECT

public:
  explicit TAboutBox(QWidget* parent = nullptr);
  ~TAboutBox() override;

  // The window this dialog centres itself over each time it is shown.
  void SetMainWindow(QWidget* main_window);

  Ui::TAboutBox* ui;

public slots:
  void OKButtonClick();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

private:
  vavizi::DialogPlacement* m_placement;
};

extern TAboutBox* AboutBox;
