#include "frontend/CheckListView.h"

#include <QPainter>

TCheckListView::TCheckListView(QWidget* parent) : QListView(parent)
{
    // Every row is one line of text: the view then never measures a long list row by row.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    QListView::paintEvent(event);
    if (FEmptyText.isEmpty() || (model() && model()->rowCount() > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     FEmptyText);
}
