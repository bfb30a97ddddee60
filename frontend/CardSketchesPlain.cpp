#include "frontend/CardSketches.h"

#include <QTextDocument>

// A build without an SVG renderer: every sketch counts as one that cannot be drawn and is left out.
TCardSketches CardSketches(const QString& html)
{
    static const QString Open = QStringLiteral("<svg");
    static const QString Close = QStringLiteral("</svg>");
    TCardSketches card;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = html.indexOf(Open, from);
        const qsizetype end = start < 0 ? -1 : html.indexOf(Close, start);
        if (end < 0) {
            card.html += QStringView(html).mid(from);
            return card;
        }
        card.html += QStringView(html).mid(from, start - from);
        from = end + Close.size();
    }
}

void ShowCardSketches(QTextDocument& document, const TCardSketches& card)
{
    document.clear();
    document.setHtml(card.html);
}
