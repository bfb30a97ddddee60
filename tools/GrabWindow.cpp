// Saves one rectangle of the X screen as PNG: the screenshot step of tools/screenshot.sh.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: grab-window X Y WIDTH HEIGHT OUTPUT.png\n");
        return 2;
    }
    const auto number = [&](int i) { return QString::fromLocal8Bit(argv[i]).toInt(); };
    const auto shot = QGuiApplication::primaryScreen()->grabWindow(0, number(1), number(2), number(3), number(4));
    return shot.save(QString::fromLocal8Bit(argv[5]), "PNG") ? 0 : 1;
}
