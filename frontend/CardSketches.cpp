/*
 * Copies the card's HTML in one pass, swapping each sketch for an image reference, then loads
 * images and HTML into a document. The search is textual and case-sensitive, and a sketch ends at
 * the first closing tag after its start.
 */
#include "frontend/CardSketches.h"

#include "frontend/SketchDrawing.h"

#include <QTextDocument>

TCardSketches CardSketches(const QString& html)
{
    static const QString Open = QStringLiteral("<svg");
    static const QString Close = QStringLiteral("</svg>");
    TCardSketches card;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = html.indexOf(Open, from);
        const qsizetype end = start < 0 ? -1 : html.indexOf(Close, start);
        // An unclosed sketch is copied unchanged with the rest of the text.
        if (end < 0) {
            card.html += QStringView(html).mid(from);
            return card;
        }
        card.html += QStringView(html).mid(from, start - from);
        from = end + Close.size();
        const auto drawn = DrawSketch(QStringView(html).mid(start, from - start));
        if (!drawn)
            continue;
        // Numbers count drawn sketches only: if the second of three fails, the third becomes
        // landex-sketch:2.
        const QUrl url(QStringLiteral("landex-sketch:%1").arg(card.images.size() + 1));
        card.images.append({url, drawn->image});
        // A paragraph of its own: a bare image would be laid out on the heading's line.
        card.html += QStringLiteral("<p class=\"sketch\"><img src=\"%1\" width=\"%2\" height=\"%3\"/></p>")
                         .arg(url.toString())
                         .arg(drawn->size.width())
                         .arg(drawn->size.height());
    }
}

void ShowCardSketches(QTextDocument& document, const TCardSketches& card)
{
    // Clearing also drops added resources, so it must precede addResource.
    document.clear();
    for (const auto& [url, image] : card.images)
        document.addResource(QTextDocument::ImageResource, url, image);
    document.setHtml(card.html);
}
