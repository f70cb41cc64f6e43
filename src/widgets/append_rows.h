// Filling a list widget with many rows at once. Adding rows one by one costs a change of the model,
// a layout request and, while assistive technology listens, an event per row, and Qt 6.4 searches
// the whole list for each row made with its list as parent: a folder of 100,000 files took seconds.
// Here the rows arrive in one insertion and get their pictures and data before anything has drawn
// them or asked for them.
#pragma once

#include <QListWidget>
#include <QStringList>

#include <functional>

namespace vavizi
{

// Adds a row for each of `texts` after the rows of `list` in one insertion, then calls `decorate`
// with each new row's number and item to set its picture and data without a change signal per row.
void AppendRows(QListWidget& list, const QStringList& texts,
                const std::function<void(int row, QListWidgetItem& item)>& decorate);

}  // namespace vavizi
