// Draws the program's pictures into frontend/icons; run by tools/make-icons.sh when a picture changes.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Shared by the pictures below, so a change here recolours several at once. ProgramIcon spells out
// its frame colour itself and does not follow Accent.
const QColor Ink(0xe6, 0xec, 0xf5);
const QColor Accent(0x7f, 0xb8, 0xff);
const QColor Folder(0xf2, 0xc1, 0x4e);

// The fill is needed because a new QImage holds uninitialised pixels; without it, whatever the
// painter leaves untouched would be noise instead of transparent.
QImage Canvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The folder must already exist, as QImage::save creates none. The format follows from the suffix
// of the name.
void Save(const QImage& image, const QString& folder, const char* name)
{
    image.save(folder + u'/' + QString::fromLatin1(name));
}

QImage ProgramIcon()
{
    auto image = Canvas(64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 64);
    back.setColorAt(0, QColor(0x3b, 0x63, 0xa8));
    back.setColorAt(1, QColor(0x14, 0x20, 0x38));
    p.setPen(QPen(QColor(0x7f, 0xb8, 0xff), 2));
    p.setBrush(back);
    // The 2-pixel pen straddles the edge, so the frame covers 1 to 63 and stays inside the
    // 64-pixel canvas.
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QPainterPath folder;
    folder.moveTo(12, 22);
    folder.lineTo(26, 22);
    folder.lineTo(30, 27);
    folder.lineTo(52, 27);
    folder.lineTo(52, 50);
    folder.lineTo(12, 50);
    // Closing draws the left edge from (12, 50) back up to (12, 22), which no lineTo above covers.
    folder.closeSubpath();
    p.setPen(QPen(QColor(0x8a, 0x62, 0x10), 1.5));
    p.setBrush(Folder);
    p.drawPath(folder);
    p.setPen(QPen(QColor(0x14, 0x20, 0x38), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(26, 32), QPointF(26, 45), QPointF(38, 45)}));
    return image;
}

QImage Back()
{
    auto image = Canvas(24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(11, 5), QPointF(4, 12), QPointF(11, 19)}));
    p.drawLine(QPointF(5, 12), QPointF(20, 12));
    return image;
}

QImage Search()
{
    auto image = Canvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 3));
    // Alpha 120 of 255 lets a little over half of the background show through the lens.
    p.setBrush(QColor(0x3d, 0x7b, 0xd9, 120));
    p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
    p.setPen(QPen(Accent, 5, Qt::SolidLine, Qt::RoundCap));
    // The start lies about 9.9 from the lens centre, just within the ring's outer radius of 8.5 +
    // 1.5 = 10, so handle and ring join.
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    return image;
}

QImage Upload()
{
    auto image = Canvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(5, 18), QPointF(5, 27), QPointF(27, 27), QPointF(27, 18)}));
    p.setPen(QPen(Accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(16, 21), QPointF(16, 5));
    p.drawPolyline(QPolygonF({QPointF(9, 11), QPointF(16, 4), QPointF(23, 11)}));
    return image;
}

QImage Load()
{
    auto image = Canvas(24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8a, 0x62, 0x10), 1.2));
    p.setBrush(Folder);
    p.drawRoundedRect(QRectF(3, 8, 18, 13), 2, 2);
    p.setPen(QPen(QColor(0x14, 0x20, 0x38), 1.5));
    // y takes 10, 13, 16 and 19; x 12 is the middle of the folder, which spans 3 to 21.
    for (int y = 10; y < 20; y += 3)
        p.drawLine(QPointF(12, y), QPointF(12, y + 1.5));
    // Drawn last so that the arrow lies over the folder: its tip at y 9 is below the folder's top
    // edge at 8.
    p.setPen(QPen(Accent, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(17, 1), QPointF(17, 9));
    p.drawPolyline(QPolygonF({QPointF(14, 6), QPointF(17, 9), QPointF(20, 6)}));
    return image;
}

QImage Check()
{
    auto image = Canvas(13);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 6.5), QPointF(5.5, 9), QPointF(10, 3.5)}));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // Constructed before argv is read, since Qt removes its own options, such as -platform, from
    // argc and argv.
    QGuiApplication application(argc, argv);
    // The default is relative to the working directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("frontend/icons");
    Save(ProgramIcon(), folder, "landex.png");
    Save(Back(), folder, "back.png");
    Save(Search(), folder, "search.png");
    Save(Upload(), folder, "upload.png");
    Save(Load(), folder, "load.png");
    Save(Check(), folder, "check.png");
    return 0;
}
