// The file list, read with the platform's folder listing: one pass over the folder that keeps the
// names matching the mask, one sort, one batch of rows.
#include "widgets/file_list_box.h"

#include "core/path_rules.h"
#include "platform/current_folder.h"
#include "platform/display_name.h"
#include "platform/folder_listing.h"
#include "widgets/append_rows.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyledItemDelegate>

#include <vector>

namespace vavizi
{
namespace
{

// Rows keep the name's bytes on disk in this role, since the text shown is decoded and may not
// convert back.
constexpr int NAME_ROLE = Qt::UserRole;

// CD images and KEB images get the picture of a disc, every other file that of a document.
const NameMask DISC_IMAGES(QStringLiteral("*.ISO;*.IMG;*.KEB"));

class FixedHeightDelegate final : public QStyledItemDelegate
{
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    // The width follows the style, but every row is 16 pixels high whatever the font, matching the
    // 16-pixel icons and the uniform row sizes.
    return {QStyledItemDelegate::sizeHint(option, index).width(), FileListBox::ITEM_HEIGHT};
  }
};

}  // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
  setItemDelegate(new FixedHeightDelegate(this));
  setUniformItemSizes(true);
  setIconSize(QSize(ITEM_HEIGHT, ITEM_HEIGHT));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The folder is only remembered here; showEvent does the first listing.
  m_directory = CurrentFolder();
  // An entry selected by other means than the mouse and the keys (a screen reader, voice control)
  // is the user's choice as well. The program itself only ever clears the selection.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this]
          {
            // Clearing also raises selectionChanged (the selection model is not blocked by
            // Update's blocker); the empty check keeps that silent, and m_in_input stops a second
            // Click during input handlers.
            if (!m_in_input && !selectedItems().isEmpty())
              emit Click();
          });
}

void FileListBox::SetDirectory(const std::string& folder)
{
  m_directory = folder;
  // Lists at once, even before the list is shown, and marks it listed.
  Update();
}

void FileListBox::SetMask(const QString& mask)
{
  m_mask = NameMask(mask);
  // Before the first listing the mask is only stored; the listing on showing applies it.
  if (m_listed)
    Update();
}

void FileListBox::Update()
{
  // Set first, so a mask set from now on relists immediately.
  m_listed = true;
  const QSignalBlocker blocker(this);
  clear();
  const std::vector<std::string> names = ListPlainFiles(
      m_directory, [this](const std::string& name) { return m_mask.Matches(DisplayName(name)); });
  QStringList shown;
  shown.reserve(static_cast<qsizetype>(names.size()));
  for (const std::string& name : names)
    shown.push_back(DisplayName(name));
  const QIcon disc_icon = style()->standardIcon(QStyle::SP_DriveCDIcon);
  const QIcon file_icon = style()->standardIcon(QStyle::SP_FileIcon);
  AppendRows(*this, shown,
             [&](int row, QListWidgetItem& item)
             {
               // Rows were cleared first, so the row number AppendRows passes indexes both names
               // and shown.
               const std::string& name = names[static_cast<std::size_t>(row)];
               item.setIcon(DISC_IMAGES.Matches(shown[row]) ? disc_icon : file_icon);
               item.setData(NAME_ROLE,
                            QByteArray(name.data(), static_cast<qsizetype>(name.size())));
             });
  // With no current row, keyPressEvent sees the first key that selects as a new selection and
  // reports it.
  clearSelection();
  setCurrentRow(-1);
}

std::string FileListBox::FileName() const
{
  const QList<QListWidgetItem*> selected = selectedItems();
  if (selected.isEmpty())
  {
    return {};
  }
  return JoinPath(m_directory, NameOfRow(row(selected.front())));
}

std::string FileListBox::NameOfRow(int row_number) const
{
  const QListWidgetItem* row_item = item(row_number);
  // A row out of range has no item, giving the empty name.
  return row_item == nullptr ? std::string()
                             : row_item->data(NAME_ROLE).toByteArray().toStdString();
}

void FileListBox::showEvent(QShowEvent* event)
{
  if (!m_listed)
    Update();
  QListWidget::showEvent(event);
}

void FileListBox::mousePressEvent(QMouseEvent* event)
{
  {
    // The rollback resets the flag when the block ends, before the Click below is emitted.
    const QScopedValueRollback input(m_in_input, true);
    QListWidget::mousePressEvent(event);
  }
  // A press on empty space reports nothing; a press on the entry already selected reports it
  // again.
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
  {
    emit Click();
  }
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
  {
    const QScopedValueRollback input(m_in_input, true);
    QListWidget::mouseDoubleClickEvent(event);
  }
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
  {
    emit DblClick();
  }
}

void FileListBox::keyPressEvent(QKeyEvent* event)
{
  const int before = currentRow();
  const bool had_selection = !selectedItems().isEmpty();
  {
    const QScopedValueRollback input(m_in_input, true);
    QListWidget::keyPressEvent(event);
  }
  // A key reports only when it moved the current row or made the first selection: Down on the last
  // row changes nothing and raises no Click.
  if ((currentRow() != before || !had_selection) && !selectedItems().isEmpty())
  {
    emit Click();
  }
}

}  // namespace vavizi
