// A bare Qt window: the application and one shown window, ended at the first event-loop turn.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(900, 600);
    window.show();
    QTimer::singleShot(0, &window, [&] { application.quit(); });
    return application.exec();
}
