#include "frontend/CardSketches.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTextDocument>

namespace {

// Drawn at twice the sketch's size, so print and PDF stay sharp.
constexpr int Oversampling = 2;

QImage Drawn(QSvgRenderer& renderer)
{
    const QSize size = renderer.defaultSize();
    QImage image(size * Oversampling, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

} // namespace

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
        QSvgRenderer renderer(QStringView(html).mid(start, from - start).toUtf8());
        if (!renderer.isValid() || renderer.defaultSize().isEmpty())
            continue;
        const QUrl url(QStringLiteral("landex-sketch:%1").arg(card.images.size() + 1));
        const QSize size = renderer.defaultSize();
        card.images.append({url, Drawn(renderer)});
        // A paragraph of its own: a bare image would be laid out on the heading's line.
        card.html += QStringLiteral("<p class=\"sketch\"><img src=\"%1\" width=\"%2\" height=\"%3\"/></p>")
                         .arg(url.toString())
                         .arg(size.width())
                         .arg(size.height());
    }
}

void ShowCardSketches(QTextDocument& document, const TCardSketches& card)
{
    document.clear();
    for (const auto& [url, image] : card.images)
        document.addResource(QTextDocument::ImageResource, url, image);
    document.setHtml(card.html);
}
