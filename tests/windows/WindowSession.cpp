// The window as a Windows user starts it, on the program folder this program is copied into: the archives
// named on the command line are imported through the load button, the window's messages printed, the window
// closed. Status 0 when the import reported every archive added.
#include "RecordingDialogs.h"
#include "frontend/KPT.h"
#include "frontend/LandexApplication.h"

#include <QPushButton>

#include <cstdio>

int main(int argc, char** argv)
{
    TLandexApplication application(argc, argv, RecordedDialogs());
    const QStringList archives = QCoreApplication::arguments().mid(1);
    TForm1 window(RecordedDialogs());
    window.show();
    auto* load = window.findChild<QPushButton*>(QStringLiteral("BtnBaseDir"));
    if (load == nullptr || archives.isEmpty())
        return 2;
    RecordedDialogs().Answers << archives;
    load->click();
    window.WaitForWork();
    window.close();
    const QString added = QStringLiteral("Добавлено архивов: %1, не загружено: 0.").arg(archives.size());
    bool done = false;
    for (const auto& message : RecordedDialogs().Messages) {
        std::printf("%s\n", message.Text.toUtf8().constData());
        done = done || message.Text.contains(added);
    }
    return done ? 0 : 1;
}
