#pragma once
// A view of a result list: check marks, one line per row with the name first and columns of what each
// document is beside it (sortable by a click on a column's title, resizable), and a text of its own when it
// has no row (nothing found, an empty base, a base folder that is missing).

#include <QTreeView>

class TCheckListView final : public QTreeView
{
    Q_OBJECT

public:
    explicit TCheckListView(QWidget* parent = nullptr);

    void SetEmptyText(const QString& text);
    const QString& EmptyText() const { return FEmptyText; }
    // The current row when it is also selected, -1 otherwise: Qt makes a row current as soon as the list
    // takes the focus, without highlighting it.
    int HighlightedRow() const;
    // The name column made wide enough for a stored name; the others keep their default width.
    void setModel(QAbstractItemModel* model) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FEmptyText;
};
