// The folder list, built anew for every folder it shows.
#include "widgets/directory_list_box.h"

#include "core/path_rules.h"
#include "platform/current_folder.h"
#include "platform/display_name.h"
#include "platform/folder_listing.h"
#include "widgets/append_rows.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <vector>

namespace vavizi
{
namespace
{

// A row's folder path, kept as raw bytes so the path passes through unchanged.
constexpr int PATH_ROLE = Qt::UserRole;
// A row's depth in the tree, read by the delegate to indent it.
constexpr int LEVEL_ROLE = Qt::UserRole + 1;

// Draws each row moved right by its level in the tree, at the list's fixed row height.
class TreeRowDelegate final : public QStyledItemDelegate
{
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    QStyleOptionViewItem moved(option);
    // The left edge moves right by level × INDENT; a row at level 0 touches the list's edge.
    moved.rect.adjust(index.data(LEVEL_ROLE).toInt() * DirectoryListBox::INDENT, 0, 0, 0);
    QStyledItemDelegate::paint(painter, moved, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    const QSize hint = QStyledItemDelegate::sizeHint(option, index);
    // The height is always ITEM_HEIGHT, whatever the style asks, so that the uniform row sizes set
    // on the list hold.
    return {hint.width() + index.data(LEVEL_ROLE).toInt() * DirectoryListBox::INDENT,
            DirectoryListBox::ITEM_HEIGHT};
  }
};

QByteArray Bytes(const std::string& text)
{
  // The string's bytes are copied without any conversion of encoding.
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : DirectoryListBox(ProcessDriveFolders(), parent)
{
}

DirectoryListBox::DirectoryListBox(DriveFolders& folders, QWidget* parent)
    : QListWidget(parent), m_folders(folders)
{
  setItemDelegate(new TreeRowDelegate(this));
  // With uniform sizes the view sizes every row from one, which keeps big folders quick to lay
  // out.
  setUniformItemSizes(true);
  setIconSize(QSize(ITEM_HEIGHT, ITEM_HEIGHT));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_directory = CurrentFolder();
  if (m_directory.empty())
  {
    // When the current folder cannot be told, the list starts at the root separator.
    m_directory.assign(1, PATH_SEPARATOR);
  }
  Build();
}

void DirectoryListBox::SetDirectory(const std::string& path)
{
  static_cast<void>(TrySetDirectory(path));
}

bool DirectoryListBox::TrySetDirectory(const std::string& path)
{
  const std::string folder = PlainFolderPath(path, m_directory);
  // The folder already shown is not rebuilt: the process's current folder is only set again,
  // remembered on success, and the call counts as done even if that fails.
  if (folder == m_directory)
  {
    if (ChangeCurrentFolder(folder))
    {
      m_folders.Remember(folder);
    }
    return true;
  }
  if (!IsFolder(folder) || !ChangeCurrentFolder(folder))
  {
    m_report(this, QStringLiteral("フォルダ %1 を開けません。").arg(DisplayName(folder)));
    return false;
  }
  // Current on its drive before the drive selector moves, so the selector brings the list here.
  m_folders.Remember(folder);
  const std::optional<vavizi::Drive> drive = m_folders.Drives().DriveOf(std::string_view(folder));
  // The selector is moved only when the folder's drive differs from the one it shows.
  if (m_drive_combo != nullptr && drive && m_drive_combo->Drive() != drive->letter)
  {
    static_cast<void>(m_drive_combo->SetDrive(drive->letter));
  }
  // When moving the selector has already brought the list to this folder, m_directory equals it
  // and Enter is skipped.
  if (m_directory != folder && !Enter(folder))
  {
    m_report(this, QStringLiteral("フォルダ %1 を開けません。").arg(DisplayName(folder)));
    return false;
  }
  return true;
}

void DirectoryListBox::SetFileList(FileListBox* list)
{
  m_file_list = list;
  if (list != nullptr)
  {
    // A file list given here shows the current folder at once.
    list->SetDirectory(m_directory);
  }
}

void DirectoryListBox::SetDriveCombo(DriveComboBox* combo)
{
  if (combo != nullptr)
  {
    // The combo is given this list; with null, the combo held in m_drive_combo is told to let go
    // of it.
    combo->SetDirList(this);
  }
  else if (m_drive_combo != nullptr)
  {
    m_drive_combo->SetDirList(nullptr);
  }
}

std::string DirectoryListBox::FolderOfRow(int row) const
{
  const QListWidgetItem* row_item = item(row);
  if (row_item == nullptr)
  {
    return {};
  }
  // Rows past the end give an empty string; otherwise the path's bytes as stored by Build.
  return row_item->data(PATH_ROLE).toByteArray().toStdString();
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
  if (event->button() != Qt::LeftButton)
  {
    // Other buttons get the list's default handling.
    QListWidget::mouseDoubleClickEvent(event);
    return;
  }
  // The handler runs first: it must see the list before the folder changes.
  emit DblClick();
  // A double click below the last row still emits DblClick but changes no folder.
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid())
  {
    SetDirectory(FolderOfRow(index.row()));
  }
  event->accept();
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
  {
    // Enter with no current row is still consumed, so it goes no further.
    if (currentRow() >= 0)
    {
      SetDirectory(FolderOfRow(currentRow()));
    }
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

bool DirectoryListBox::Enter(const std::string& folder)
{
  // The process's current folder changes first; on failure the list, m_directory and the file list
  // stay as they were.
  if (!ChangeCurrentFolder(folder))
  {
    return false;
  }
  m_folders.Remember(folder);
  m_directory = folder;
  // Build reads m_directory, so it must be set first.
  Build();
  if (m_file_list != nullptr)
  {
    m_file_list->SetDirectory(folder);
  }
  return true;
}

void DirectoryListBox::Build()
{
  // clear empties the list, so the rows AppendRows passes start at 0 and index paths directly.
  clear();
  const QIcon open_icon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed_icon = style()->standardIcon(QStyle::SP_DirClosedIcon);

  const std::optional<vavizi::Drive> drive =
      m_folders.Drives().DriveOf(std::string_view(m_directory));
  // With no drive for the folder, the tree is rooted at the path separator.
  const std::string root = drive ? drive->root : std::string(1, PATH_SEPARATOR);

  // The tree down to the folder shown, then its sub-folders, added in one batch.
  QStringList texts;
  std::vector<std::string> paths;
  auto add_row = [&](const QString& text, std::string path)
  {
    texts.push_back(text);
    paths.push_back(std::move(path));
  };

  for (const FolderStep& step : FolderSteps(root, m_directory))
    add_row(DisplayName(step.name), std::string(step.path));
  // The last step is the folder shown. For the steps root, a and b, rows 0-2 make the tree,
  // current_row is 2, and sub-folders fill rows 3 on.
  const int current_row = static_cast<int>(texts.size()) - 1;
  for (const std::string& name : ListSubFolders(m_directory))
    add_row(DisplayName(name), JoinPath(m_directory, name));

  AppendRows(*this, texts,
             [&](int row, QListWidgetItem& item)
             {
               // Rows up to the shown folder get the open icon and their row number as level;
               // sub-folders get the closed icon, all at one level below it.
               const bool open = row <= current_row;
               item.setIcon(open ? open_icon : closed_icon);
               item.setData(PATH_ROLE, Bytes(paths[static_cast<std::size_t>(row)]));
               item.setData(LEVEL_ROLE, open ? row : current_row + 1);
             });
  // Selects the shown folder; with no steps, current_row is -1 and no row is selected.
  setCurrentRow(current_row);
}

}  // namespace vavizi
