#pragma once
// The rows of a result list (browse or search): a check mark per row, and for each row the position of
// its entry in the engine's result list, which export and information pass on. Rows the window does not
// show (document-info files, temporaries) have no row, so a row's position and its entry's can differ.
// Beside the name, columns say what each document is (kind, date, address or block, area, signature), as
// the content index gives them once they are read; the rows can be sorted by any column.

#include "engine/DataBase.Intf.h"

#include <QAbstractTableModel>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// A row's text is made from its entry when shown, so the paths of a long list are held once, in its source.
struct TResultRow
{
    size_t Entry = 0;
    bool Checked = false;
};

// What the content index says of a row's document.
struct TRowDetails
{
    QString Kind;
    QString Date; // yyyy-mm-dd, shown as dd.mm.yyyy
    QString Place;
    std::optional<double> Area;
    QString Verdict;
};

class TResultModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn
    {
        NameColumn,
        KindColumn,
        DateColumn,
        PlaceColumn,
        AreaColumn,
        VerdictColumn,
        ColumnCount
    };

    // The rows stand for entries of that list, which outlives the model.
    TResultModel(const TStringDynArray& entries, QObject* parent) : QAbstractTableModel(parent), FEntries(entries) {}
    ~TResultModel() override;
    TResultModel(const TResultModel&) = delete;
    TResultModel& operator=(const TResultModel&) = delete;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A column below 0 leaves the order as it is.
    void sort(int column, Qt::SortOrder order) override;

    // What overtook a document row's entry (a newer document of its object, its age), shown as the row's tip
    // and a muted text; empty for an entry still to go by. Asked once per entry shown.
    using TMark = std::function<QString(const std::u16string& entry)>;
    void SetMark(TMark mark) { FMark = std::move(mark); }
    // Asks the mark again for every row, as they are shown: what it depends on changed.
    void Remark();

    void Clear();
    // Adds unchecked rows after the last one.
    void Append(std::vector<TResultRow> rows);
    const TResultRow& Row(int row) const { return FRows[static_cast<size_t>(row)]; }
    void SetAllChecked(bool checked);
    void ToggleChecked(int row);
    // The entries of the checked rows and of the row highlighted (-1: none), in row order.
    std::vector<size_t> MarkedEntries(int highlighted) const;

    // Bumped by Clear: details asked for an earlier filling of the list are dropped.
    unsigned Generation() const { return FGeneration; }
    // Set by Clear and when the list is destroyed: the reading of this filling's details is given up.
    std::shared_ptr<const std::atomic<bool>> DetailsCancel() const { return FDetailsCancel; }
    // The details of entries, by entry position; ignored when the list was emptied since they were asked for.
    void SetDetails(unsigned generation, std::unordered_map<size_t, TRowDetails> details);

private:
    const QString& MarkOf(size_t entry) const;
    const TRowDetails* DetailsOf(size_t entry) const;
    QVariant SortKey(const TResultRow& row, int column) const;

    const TStringDynArray& FEntries;
    std::vector<TResultRow> FRows;
    TMark FMark;
    mutable std::unordered_map<size_t, QString> FMarks; // by entry, filled as rows are shown
    std::unordered_map<size_t, TRowDetails> FDetails;
    unsigned FGeneration = 0;
    std::shared_ptr<std::atomic<bool>> FDetailsCancel = std::make_shared<std::atomic<bool>>(false);
};
