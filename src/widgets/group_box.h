// A group box drawn as the window's layout places it: its frame's top line runs along the top of
// the box, through the middle of the caption, which stands on the line at the left. Qt's own group
// boxes put the caption above the frame and the frame a caption's height lower, where it would run
// through the controls that the layout sets near the top of the box.
#pragma once

#include <QGroupBox>

namespace vavizi
{

class GroupBox : public QGroupBox
{
  Q_OBJECT

public:
  explicit GroupBox(QWidget* parent = nullptr);

  // Left end of the caption, in pixels from the box's left edge.
  static constexpr int CAPTION_LEFT = 8;

  // The row of the frame's top line, in pixels from the top of the box: the middle of the caption.
  [[nodiscard]] int FrameTop() const;
  // Where the caption is drawn, its background covering the line.
  [[nodiscard]] QRect CaptionArea() const;

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vavizi
