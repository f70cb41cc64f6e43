// The drive selector over the platform's drive table and per-drive current folders.
#include "widgets/drive_combo_box.h"

#include "core/ascii.h"
#include "core/path_rules.h"
#include "platform/current_folder.h"
#include "platform/display_name.h"
#include "platform/folder_listing.h"
#include "widgets/directory_list_box.h"
#include "widgets/legible_color.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace vavizi
{
namespace
{

// Items carry their drive's root: letters may shift when the table is read again.
QVariant RootData(const std::string& root)
{
  // The root's bytes go in unchanged, so findData matches exactly and OnActivated reads back the
  // same bytes even for a root that is not UTF-8.
  return QByteArray(root.data(), static_cast<qsizetype>(root.size()));
}

}  // namespace

DriveComboBox::DriveComboBox(QWidget* parent) : DriveComboBox(ProcessDriveFolders(), parent) {}

DriveComboBox::DriveComboBox(DriveFolders& folders, QWidget* parent)
    : QComboBox(parent), m_folders(folders)
{
  // The items come first, so AdoptDriveOf's SelectHeldItem can find the row of the root it takes.
  FillItems();
  AdoptDriveOf(CurrentFolder());
  // activated is raised only by a pick in the drop-down; the setCurrentIndex calls in this class
  // do not raise it.
  connect(this, &QComboBox::activated, this, &DriveComboBox::OnActivated);
}

QString DriveComboBox::DriveText(const vavizi::Drive& drive)
{
  // A root such as "C:\" only repeats the letter; a mount path tells which drive it is.
  const std::string& name = DRIVE_LETTERS ? drive.label : drive.root;
  return QStringLiteral("%1: %2").arg(QString(QLatin1Char(drive.letter)), DisplayName(name));
}

char DriveComboBox::Drive() const
{
  // The held drive is found by its root, so its current letter is returned even after a re-read
  // gave it another one.
  for (const vavizi::Drive& drive : m_folders.Drives().Drives())
  {
    if (drive.root == m_root)
    {
      return drive.letter;
    }
  }
  // The held root is no longer in the table (unmounted), so the letter last seen stands in.
  return m_letter;
}

bool DriveComboBox::SetDrive(char letter)
{
  // The table is searched in lower case, so 'D' and 'd' name the same drive.
  const char wanted = ToLowerAscii(letter);
  if (wanted == Drive())
  {
    return true;
  }
  std::optional<vavizi::Drive> drive = m_folders.Drives().DriveOf(wanted);
  if (!drive)
  {
    // It may have been mounted since the list was read.
    m_folders.Drives().Refresh();
    FillItems();
    // FillItems keeps the held root selected, and the held drive's row may now carry another
    // letter.
    drive = m_folders.Drives().DriveOf(wanted);
  }
  if (!drive)
  {
    ReportFailure(wanted);
    return false;
  }
  // After a re-read, the wanted letter can name the root already held; nothing moves and no
  // Change() is raised.
  if (drive->root == m_root)
  {
    return true;
  }

  // The drive's own remembered folder, not its root, is where the list goes.
  const std::string folder = m_folders.FolderOf(drive->letter);
  // These are saved so a folder that cannot be entered leaves the held drive exactly as before.
  const std::string previous_root = m_root;
  const char previous_letter = m_letter;
  // Held before the folder list moves, so the list sees its selector already on the new drive.
  m_root = drive->root;
  m_letter = drive->letter;
  // Enter, reached through friendship, moves the list without going back through SetDrive. With no
  // list linked, the folder is only checked and nothing is made current.
  const bool entered = m_dir_list != nullptr ? m_dir_list->Enter(folder) : IsFolder(folder);
  if (!entered)
  {
    m_root = previous_root;
    m_letter = previous_letter;
    ReportFailure(wanted);
    return false;
  }
  // The new drive's row is shown with signals blocked, so Change() below is the only report.
  SelectHeldItem();
  emit Change();
  return true;
}

void DriveComboBox::SetDirList(DirectoryListBox* list)
{
  // Relinking the same list would adopt its drive again for nothing.
  if (m_dir_list == list)
  {
    return;
  }
  DirectoryListBox* old_list = m_dir_list;
  m_dir_list = list;
  // The old list is cleared only if it still points here; another selector may have taken it
  // since.
  if (old_list != nullptr && old_list->m_drive_combo == this)
  {
    old_list->m_drive_combo = nullptr;
  }
  if (list != nullptr)
  {
    // A list belongs to one selector at a time: its previous selector loses its link.
    if (list->m_drive_combo != nullptr && list->m_drive_combo != this)
    {
      list->m_drive_combo->m_dir_list = nullptr;
    }
    list->m_drive_combo = this;
    // The drive is taken from the list's folder with no move and no Change().
    AdoptDriveOf(list->Directory());
  }
}

void DriveComboBox::showPopup()
{
  // FillItems keeps the held drive selected by its root, and its signals are blocked.
  m_folders.Drives().Refresh();
  FillItems();
  QComboBox::showPopup();
}

void DriveComboBox::showEvent(QShowEvent* event)
{
  QComboBox::showEvent(event);
  if (!m_start_reported)
  {
    // The flag is set before emitting, so a later show raises nothing even if a handler hides and
    // shows the box.
    m_start_reported = true;
    emit Change();
  }
}

QRect DriveComboBox::ButtonArea() const
{
  const QRect inside = rect().adjusted(BORDER_WIDTH, BORDER_WIDTH, -BORDER_WIDTH, -BORDER_WIDTH);
  // As wide as a scroll bar, as list boxes and drop-downs share it on drive-letter desktops.
  const int width =
      std::min(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this), inside.width());
  // The button stands at the right. For a 100-pixel-wide box, inside runs from x 2 to 97; a
  // 16-pixel extent puts the button at x 82, 16 wide, ending at 97.
  return {inside.right() - width + 1, inside.top(), width, inside.height()};
}

void DriveComboBox::paintEvent(QPaintEvent* /*event*/)
{
  QPainter painter(this);
  const QPalette& colours = palette();
  qDrawWinPanel(&painter, rect(), colours, true);
  const QRect inside = rect().adjusted(BORDER_WIDTH, BORDER_WIDTH, -BORDER_WIDTH, -BORDER_WIDTH);
  painter.fillRect(inside, colours.color(QPalette::Base));

  const QRect button = ButtonArea();
  const QBrush button_fill = colours.brush(QPalette::Button);
  qDrawWinButton(&painter, button, colours, false, &button_fill);
  QStyleOption arrow;
  arrow.initFrom(this);
  arrow.rect = button.adjusted(3, 3, -3, -3);
  // The arrow uses ButtonText, made legible on the Button colour drawn behind it.
  arrow.palette.setColor(QPalette::ButtonText, LegibleTextColor(colours.color(QPalette::ButtonText),
                                                                colours.color(QPalette::Button)));
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);

  // The drive held: its picture, then its text, highlighted while the selector has the focus.
  QRect field(inside.left() + 1, inside.top(), button.left() - inside.left() - 2, inside.height());
  // The field runs from one pixel inside the border to two pixels before the button; in the
  // example above, x 3, 77 wide.
  const QIcon icon = itemIcon(currentIndex());
  if (!icon.isNull())
  {
    const int side = std::min(iconSize().height(), field.height());
    const QRect picture(field.left(), field.top() + (field.height() - side) / 2, side, side);
    icon.paint(&painter, picture, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    // Text starts three pixels after the picture, whose side is capped at the field's height and
    // centred vertically.
    field.setLeft(picture.right() + 3);
  }
  // Two pixels are held back: the text is drawn one pixel in, and the highlight is two pixels
  // wider than the text.
  const QString text = fontMetrics().elidedText(currentText(), Qt::ElideRight, field.width() - 2);
  QColor pen = LegibleTextColor(colours.color(QPalette::Text), colours.color(QPalette::Base));
  if (hasFocus() && !text.isEmpty())
  {
    const QRect marked(field.left(), field.top() + 1, fontMetrics().horizontalAdvance(text) + 2,
                       field.height() - 2);
    painter.fillRect(marked.intersected(field), colours.color(QPalette::Highlight));
    pen = colours.color(QPalette::HighlightedText);
  }
  // Disabled text colour overrides even the highlighted colour.
  if (!isEnabled())
    pen = colours.color(QPalette::Disabled, QPalette::Text);
  painter.setPen(pen);
  painter.setFont(font());
  painter.drawText(field.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void DriveComboBox::FillItems()
{
  // Clearing and adding rows move the current index; the blocker keeps those moves unreported.
  const QSignalBlocker blocker(this);
  clear();
  const QIcon disk_icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
  const QIcon disc_icon = style()->standardIcon(QStyle::SP_DriveCDIcon);
  for (const vavizi::Drive& drive : m_folders.Drives().Drives())
  {
    addItem(drive.read_only ? disc_icon : disk_icon, DriveText(drive), RootData(drive.root));
  }
  // After a re-read the held root may sit in another row, under another letter.
  SelectHeldItem();
}

void DriveComboBox::SelectHeldItem()
{
  const QSignalBlocker blocker(this);
  // findData gives -1 for a root not listed (unmounted, or none held yet), which leaves the field
  // empty.
  setCurrentIndex(findData(RootData(m_root)));
}

void DriveComboBox::ReportFailure(char letter)
{
  // The held drive is shown again first, so the field does not go on showing the drive that
  // failed.
  SelectHeldItem();
  m_report(this, QStringLiteral("ドライブ %1: に切り替えられません。").arg(QLatin1Char(letter)));
}

void DriveComboBox::OnActivated(int index)
{
  const std::string root = itemData(index).toByteArray().toStdString();
  // Picking the drive already held does nothing and raises no Change().
  if (root == m_root)
  {
    return;
  }
  std::optional<char> letter;
  for (const vavizi::Drive& drive : m_folders.Drives().Drives())
  {
    if (drive.root == root)
    {
      letter = drive.letter;
    }
  }
  if (!letter)
  {
    // Unmounted since the list was filled.
    ReportFailure(itemText(index).isEmpty() ? '?'
                                            : static_cast<char>(itemText(index)[0].unicode()));
    return;
  }
  // A pick reports the new drive once more after the change itself; nothing if it failed.
  if (SetDrive(*letter))
  {
    emit Change();
  }
}

void DriveComboBox::AdoptDriveOf(const std::string& folder)
{
  std::optional<vavizi::Drive> drive = m_folders.Drives().DriveOf(std::string_view(folder));
  // A folder on no listed drive falls back to the first drive; with an empty table the held root
  // is left as it was.
  if (!drive && !m_folders.Drives().Drives().empty())
  {
    drive = m_folders.Drives().Drives().front();
  }
  if (drive)
  {
    m_root = drive->root;
    m_letter = drive->letter;
  }
  SelectHeldItem();
}

}  // namespace vavizi
