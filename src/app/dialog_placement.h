// How the two dialogs place themselves over the main window: when the program shows them (the first
// time and every time after), and once more when the window manager has put its frame around them,
// since only then is the size the user sees known. Never on any other paint or move: a button's
// hover, the caret's blink or a window moved away leave a dialog where the user has put it.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>

class QWidget;

namespace vavizi
{

// Moves `dialog` over the centre of `main_window` by their outer frames, the top first and then
// the left, each a move of its own; a move to where the dialog stands already is not made. A frame
// the window manager has not yet drawn is taken to be as wide as the main window's.
void CentreOverMainWindow(QWidget& dialog, const QWidget& main_window);

// The width of the frame around `window`'s client area on each side; null when there is none, or
// none known yet (also while the window manager is still building it).
[[nodiscard]] QMargins FrameMargins(const QWidget& window);

// Watches one dialog and centres it as described above. Owned by the dialog.
class DialogPlacement : public QObject
{
public:
  explicit DialogPlacement(QWidget& dialog);

  // The window the dialog centres itself over; without one the dialog stays where it is.
  void SetMainWindow(QWidget* main_window) { m_main_window = main_window; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Centre();
  [[nodiscard]] bool FrameKnown() const;

  QWidget& m_dialog;
  QPointer<QWidget> m_main_window;
  // Shown by the program and not yet placed by the frame the window manager gave it.
  bool m_awaiting_frame = false;
  bool m_moving = false;
};

}  // namespace vavizi
