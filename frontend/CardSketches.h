#pragma once
// The card's inline SVG sketches for the window, its print and its PDF: a QTextDocument cannot draw SVG, so
// each <svg> of the card becomes an <img> of the same size naming an image drawn from it.

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class QTextDocument;

struct TCardSketches
{
    QString html; // the card with an <img> in place of each <svg>
    QList<QPair<QUrl, QImage>> images;
};

// An <svg> that cannot be drawn is left out; the rest of the card is kept as it is.
TCardSketches CardSketches(const QString& html);
// Shows the card on the document, its images first so that the layout finds them.
void ShowCardSketches(QTextDocument& document, const TCardSketches& card);
