/*
 * Serves a result list to Qt's views as a flat table. Rows hold a position in the entry list and a
 * check mark; names are made from the entry on demand, while marks and details are kept in maps
 * keyed by that position, so sorting moves rows and leaves both maps alone. Details arrive later
 * through SetDetails, which accepts them for the current generation only. Clear starts a new
 * generation, and must be called when the entry list is refilled, since old positions would
 * otherwise name other entries.
 */
#include "frontend/ResultModel.h"

#include "app/history/ChangeText.h"
#include "frontend/Rows.h"
#include "frontend/Texts.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

using namespace landex::frontend;

namespace {

// "2024-03-15" becomes "15.03.2024"; a text of another length, an empty one included, is returned
// as it is.
QString ShownDate(const QString& date)
{
    // yyyy-mm-dd as a person here reads it.
    return date.size() == 10 ? date.mid(8, 2) + u'.' + date.mid(5, 2) + u'.' + date.left(4) : date;
}

// As the card writes it: «36 328,5».
QString AreaText(const std::optional<double>& area)
{
    namespace history = landex::app::history;
    return area ? QString::fromStdString(history::NumberText(*area, 2, true, history::Language::Russian)) : QString();
}

} // namespace

int TResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// The caller must have checked that entry is within FEntries. Empty answers are kept too, so an
// entry without a mark is not asked about again. The reference returned holds until Remark or
// Clear empties the map.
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

const TRowDetails* TResultModel::DetailsOf(size_t entry) const
{
    const auto it = FDetails.find(entry);
    return it == FDetails.end() ? nullptr : &it->second;
}

QVariant TResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& row = Row(index.row());
    if (index.column() == NameColumn) {
        // The entries belong to the list's owner, so a row whose position is past their end shows
        // an empty name instead of reading out of range.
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
    // Until details arrive, the other columns stay blank.
    const auto* details = DetailsOf(row.Entry);
    if (!details)
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == AreaColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case KindColumn:
        return details->Kind;
    case DateColumn:
        return ShownDate(details->Date);
    case PlaceColumn:
        return details->Place;
    case AreaColumn:
        return AreaText(details->Area);
    case VerdictColumn:
        return details->Verdict;
    default:
        return {};
    }
}

QVariant TResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // In the order of TColumn: a column added there needs its title at the same place here.
    static const char16_t* const titles[] = {RowNameTitleText,  RowKindTitleText, RowDateTitleText,
                                             RowPlaceTitleText, RowAreaTitleText, RowVerdictTitleText};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(titles[section]) : QVariant();
}

bool TResultModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() != NameColumn || role != Qt::CheckStateRole)
        return false;
    FRows[static_cast<size_t>(index.row())].Checked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TResultModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const auto flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return index.column() == NameColumn ? flags | Qt::ItemIsUserCheckable : flags;
}

// Keys are the raw values, not the shown texts: yyyy-mm-dd sorts by time as plain text, which
// dd.mm.yyyy would not, and areas compare as numbers. Missing details or a missing area give an
// invalid key.
QVariant TResultModel::SortKey(const TResultRow& row, int column) const
{
    if (column == NameColumn)
        return row.Entry < FEntries.size() ? RowText(FEntries[row.Entry]) : QString();
    const auto* details = DetailsOf(row.Entry);
    if (!details)
        return {};
    switch (column) {
    case KindColumn:
        return details->Kind;
    case DateColumn:
        return details->Date;
    case PlaceColumn:
        return details->Place;
    case AreaColumn:
        return details->Area ? QVariant(*details->Area) : QVariant();
    default:
        return details->Verdict;
    }
}

// Rows without the column's value come last either way; the rest keep their order among equals.
void TResultModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount || FRows.empty())
        return;
    // Must come before the rows move, so that views can store their selection and current row as
    // persistent indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::pair<QVariant, size_t>> keys;
    keys.reserve(FRows.size());
    for (size_t i = 0; i < FRows.size(); ++i)
        keys.emplace_back(SortKey(FRows[i], column), i);
    // The validity test stands outside the order asked for: areas 5, none, 3 sort to 3, 5, none
    // ascending and 5, 3, none descending.
    std::stable_sort(keys.begin(), keys.end(), [order](const auto& a, const auto& b) {
        if (!a.first.isValid() || !b.first.isValid())
            return a.first.isValid() && !b.first.isValid();
        const auto compared = QVariant::compare(a.first, b.first);
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    std::vector<TResultRow> rows;
    rows.reserve(FRows.size());
    // From old row to new: if old rows 2, 0, 1 are now first to last, movedTo is 1, 2, 0.
    // Persistent indexes are carried over by it, so the selection stays with its documents.
    std::vector<int> movedTo(FRows.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        rows.push_back(FRows[keys[i].second]);
        movedTo[keys[i].second] = static_cast<int>(i);
    }
    FRows = std::move(rows);
    const auto persistent = persistentIndexList();
    QModelIndexList moved;
    for (const auto& index : persistent)
        moved << (index.isValid() ? createIndex(movedTo[static_cast<size_t>(index.row())], index.column()) : index);
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TResultModel::Remark()
{
    // The marks are asked for again as views repaint, not in a loop here.
    FMarks.clear();
    if (!FRows.empty())
        emit dataChanged(index(0, NameColumn), index(rowCount() - 1, NameColumn));
}

TResultModel::~TResultModel()
{
    *FDetailsCancel = true;
}

void TResultModel::Clear()
{
    *FDetailsCancel = true;
    // A fresh flag, not the old one reset: a reading still under way shares the old flag and must
    // go on seeing it set.
    FDetailsCancel = std::make_shared<std::atomic<bool>>(false);
    beginResetModel();
    FRows.clear();
    FMarks.clear();
    FDetails.clear();
    ++FGeneration;
    endResetModel();
}

void TResultModel::Append(std::vector<TResultRow> rows)
{
    if (rows.empty())
        return;
    const int first = rowCount();
    // Qt takes the last row inclusively: 3 rows added to 10 are announced as 10 to 12. An empty
    // batch would give a range ending before it starts, hence the return above.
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
    emit dataChanged(index(0, NameColumn), index(rowCount() - 1, NameColumn), {Qt::CheckStateRole});
}

// The row must exist, as Row does not check it.
void TResultModel::ToggleChecked(int row)
{
    setData(index(row, NameColumn), Row(row).Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

std::vector<size_t> TResultModel::MarkedEntries(int highlighted) const
{
    std::vector<size_t> entries;
    // One test for both reasons, so a row checked and highlighted is listed once.
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Checked || static_cast<int>(i) == highlighted)
            entries.push_back(FRows[i].Entry);
    return entries;
}

void TResultModel::SetDetails(unsigned generation, std::unordered_map<size_t, TRowDetails> details)
{
    // Positions from an earlier filling would put details beside the wrong documents.
    if (generation != FGeneration || FRows.empty())
        return;
    for (auto& [entry, row] : details)
        FDetails.insert_or_assign(entry, std::move(row));
    // Rows are not sorted again here, so they keep their places as details fill in.
    emit dataChanged(index(0, KindColumn), index(rowCount() - 1, ColumnCount - 1), {Qt::DisplayRole});
}
