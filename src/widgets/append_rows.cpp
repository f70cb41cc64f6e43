// Rows added to a list widget in one batch.
#include "widgets/append_rows.h"

#include <QSignalBlocker>

namespace vavizi
{

void AppendRows(QListWidget& list, const QStringList& texts,
                const std::function<void(int row, QListWidgetItem& item)>& decorate)
{
  const int first = list.count();
  list.addItems(texts);
  // The insertion has told the view and any screen reader of the new rows and their texts; the
  // view lays them out and paints them only once control returns to the event loop, and a screen
  // reader reads a row when it asks. So what is set now needs no change signal of its own.
  const QSignalBlocker quiet(list.model());
  for (int row = first; row < list.count(); ++row)
    decorate(row, *list.item(row));
}

}  // namespace vavizi
