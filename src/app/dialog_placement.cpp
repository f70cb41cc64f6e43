// Placement of the dialogs over the main window.
#include "dialog_placement.h"

#include "core/centring.h"

#include <QEvent>
#include <QShowEvent>
#include <QWidget>

namespace vavizi
{

QMargins FrameMargins(const QWidget& window)
{
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
  // While a window manager builds the frame, Qt may read it smaller than the window inside it.
  if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
    return {};
  return margins;
}

void CentreOverMainWindow(QWidget& dialog, const QWidget& main_window)
{
  const QRect main_frame = main_window.frameGeometry();
  const WindowBox main_box{main_frame.left(), main_frame.top(), main_frame.width(),
                           main_frame.height()};
  // Before the window manager has framed the dialog, its frame is taken to be the main window's:
  // the dialog is then where the user will see it from the moment it appears.
  const QMargins known = FrameMargins(dialog);
  const QMargins margins = known.isNull() ? FrameMargins(main_window) : known;
  const QRect client = dialog.geometry();
  const QRect frame = client.marginsAdded(margins);
  // A known frame is placed by a move; otherwise the client area is placed where it will stand
  // inside the frame to come, since a window system takes a client position as it stands.
  const auto place = [&](const QPoint& frame_position)
  {
    if (known.isNull())
      dialog.setGeometry(
          QRect(frame_position + QPoint(margins.left(), margins.top()), client.size()));
    else
      dialog.move(frame_position);
  };

  // The second move uses the top just set: a window system may report the new frame only later.
  const int top = CentredTop(main_box, frame.height());
  if (top != frame.top())
    place(QPoint(frame.left(), top));
  const int left = CentredLeft(main_box, frame.width());
  if (left != frame.left())
    place(QPoint(left, top));
}

DialogPlacement::DialogPlacement(QWidget& dialog) : QObject(&dialog), m_dialog(dialog)
{
  dialog.installEventFilter(this);
}

bool DialogPlacement::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != &m_dialog || m_moving)
    return false;
  switch (event->type())
  {
    case QEvent::Show:
      // A show by the program; the window system's own (a restore from the task bar) is no showing.
      if (!event->spontaneous())
      {
        m_awaiting_frame = !FrameKnown();
        Centre();
      }
      break;
    case QEvent::Move:
    case QEvent::Paint:
      // The window manager reports the frame with the first move or expose after it has framed the
      // window; from then on the dialog stays where it is put.
      if (m_awaiting_frame && FrameKnown())
      {
        m_awaiting_frame = false;
        Centre();
      }
      break;
    case QEvent::Hide:
      m_awaiting_frame = false;
      break;
    default:
      break;
  }
  return false;
}

void DialogPlacement::Centre()
{
  if (!m_main_window)
    return;
  m_moving = true;
  CentreOverMainWindow(m_dialog, *m_main_window);
  m_moving = false;
}

bool DialogPlacement::FrameKnown() const
{
  // Without a frame on the main window there is no window manager to wait for.
  return !m_main_window || FrameMargins(*m_main_window).isNull() ||
         !FrameMargins(m_dialog).isNull();
}

}  // namespace vavizi
