#pragma once
// Check-list helpers shared by the browse and search lists.

#include <QListWidget>

#include <vector>

// Suspends a list's drawing for one filling; drawing resumes however the filling ends.
class TUpdatesSuspended
{
public:
    explicit TUpdatesSuspended(QListWidget& list) : FList(list) { FList.setUpdatesEnabled(false); }
    ~TUpdatesSuspended() { FList.setUpdatesEnabled(true); }
    TUpdatesSuspended(const TUpdatesSuspended&) = delete;
    TUpdatesSuspended& operator=(const TUpdatesSuspended&) = delete;

private:
    QListWidget& FList;
};

// Adds one unchecked row.
void AddCheckRow(QListWidget& list, const QString& text);
void SetAllChecked(QListWidget& list, bool checked);
void ToggleChecked(QListWidgetItem& row);
// The list's current row when it is also selected: Qt makes a row current as soon as the list takes the
// focus, without highlighting it.
QListWidgetItem* HighlightedRow(const QListWidget& list);
// The positions of the checked rows, and with highlighted also that of the highlighted row, in order.
std::vector<int> MarkedRows(const QListWidget& list, bool highlighted);
