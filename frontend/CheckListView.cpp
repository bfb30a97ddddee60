#include "frontend/CheckListView.h"

#include <QHeaderView>
#include <QPainter>

TCheckListView::TCheckListView(QWidget* parent) : QTreeView(parent)
{
    // Every row is one line of text: the view then never measures a long list row by row.
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The rows keep the order they were listed in until a column's title is clicked.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    header()->setSortIndicatorShown(true);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
    header()->setDefaultSectionSize(110);
    setSortingEnabled(true);
}

void TCheckListView::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
    header()->resizeSection(0, 300);
}

void TCheckListView::SetEmptyText(const QString& text)
{
    FEmptyText = text;
    viewport()->update();
}

int TCheckListView::HighlightedRow() const
{
    const auto current = currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void TCheckListView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (FEmptyText.isEmpty() || (model() && model()->rowCount() > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     FEmptyText);
}
