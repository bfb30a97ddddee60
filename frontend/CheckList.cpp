/*
 * Check marks live in the list items themselves, so MarkedRows reads them afresh on each call and
 * no second record has to be kept in step.
 */
#include "frontend/CheckList.h"

void AddCheckRow(QListWidget& list, const QString& text)
{
    // Constructing the item with the list appends it and makes the list its owner.
    auto* row = new QListWidgetItem(text, &list);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
}

void SetAllChecked(QListWidget& list, bool checked)
{
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ToggleChecked(QListWidgetItem& row)
{
    row.setCheckState(row.checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

QListWidgetItem* HighlightedRow(const QListWidget& list)
{
    auto* row = list.currentItem();
    return row && row->isSelected() ? row : nullptr;
}

std::vector<int> MarkedRows(const QListWidget& list, bool highlighted)
{
    // A null current matches no item, leaving just the checked rows; a row both checked and
    // highlighted is listed once.
    const auto* current = highlighted ? HighlightedRow(list) : nullptr;
    std::vector<int> rows;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked || list.item(i) == current)
            rows.push_back(i);
    return rows;
}
