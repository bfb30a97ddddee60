#pragma once
// The rows of a result list (browse or search): a check mark per row, and for each row the position of
// its entry in the engine's result list, which export and information pass on. Rows the window does not
// show (document-info files, temporaries) have no row, so a row's position and its entry's can differ.

#include "engine/DataBase.Intf.h"

#include <QAbstractListModel>
#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

// A row's text is made from its entry when shown, so the paths of a long list are held once, in its source.
struct TResultRow
{
    size_t Entry = 0;
    bool Checked = false;
};

class TResultModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    // The rows stand for entries of that list, which outlives the model.
    TResultModel(const TStringDynArray& entries, QObject* parent) : QAbstractListModel(parent), FEntries(entries) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // What overtook a document row's entry (a newer document of its object, its age), shown as the row's tip
    // and a muted text; empty for an entry still to go by. Asked once per entry shown.
    using TMark = std::function<QString(const std::u16string& entry)>;
    void SetMark(TMark mark) { FMark = std::move(mark); }

    void Clear();
    // Adds unchecked rows after the last one.
    void Append(std::vector<TResultRow> rows);
    const TResultRow& Row(int row) const { return FRows[static_cast<size_t>(row)]; }
    void SetAllChecked(bool checked);
    void ToggleChecked(int row);
    // The entries of the checked rows and of the row highlighted (-1: none), in row order.
    std::vector<size_t> MarkedEntries(int highlighted) const;

private:
    const QString& MarkOf(size_t entry) const;

    const TStringDynArray& FEntries;
    std::vector<TResultRow> FRows;
    TMark FMark;
    mutable std::unordered_map<size_t, QString> FMarks; // by entry, filled as rows are shown
};
