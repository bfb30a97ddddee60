#include "frontend/ResultModel.h"

#include "frontend/Rows.h"

#include <QGuiApplication>
#include <QPalette>

int TResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

QVariant TResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& row = Row(index.row());
    if (role == Qt::DisplayRole)
        return row.Entry < FEntries.size() ? RowText(FEntries[row.Entry]) : QString();
    if (role == Qt::CheckStateRole)
        return row.Checked ? Qt::Checked : Qt::Unchecked;
    if ((role == Qt::ToolTipRole || role == Qt::ForegroundRole) && row.Entry < FEntries.size()) {
        const QString& mark = MarkOf(row.Entry);
        if (mark.isEmpty())
            return {};
        if (role == Qt::ToolTipRole)
            return mark;
        return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    }
    return {};
}

const QString& TResultModel::MarkOf(size_t entry) const
{
    static const QString none;
    if (!FMark || !IsFileEntry(FEntries[entry]))
        return none;
    const auto found = FMarks.find(entry);
    if (found != FMarks.end())
        return found->second;
    return FMarks.emplace(entry, FMark(FEntries[entry])).first->second;
}

bool TResultModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::CheckStateRole)
        return false;
    FRows[static_cast<size_t>(index.row())].Checked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TResultModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

void TResultModel::Clear()
{
    beginResetModel();
    FRows.clear();
    FMarks.clear();
    endResetModel();
}

void TResultModel::Append(std::vector<TResultRow> rows)
{
    if (rows.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    FRows.insert(FRows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void TResultModel::SetAllChecked(bool checked)
{
    if (FRows.empty())
        return;
    for (auto& row : FRows)
        row.Checked = checked;
    emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

void TResultModel::ToggleChecked(int row)
{
    setData(index(row), Row(row).Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

std::vector<size_t> TResultModel::MarkedEntries(int highlighted) const
{
    std::vector<size_t> entries;
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Checked || static_cast<int>(i) == highlighted)
            entries.push_back(FRows[i].Entry);
    return entries;
}
