// LandexView's start as its main() does it, for the program folder given, ending at the first event-loop
// turn once the browse list is filled: exit status 1 when it is empty.
#include "frontend/KPT.h"
#include "frontend/LandexApplication.h"
#include "frontend/QtDialogs.h"
#include "frontend/Resources.h"
#include "frontend/Theme.h"
#include "platform/Text.h"

#include <QTimer>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: landex_bench_window PROGRAM_FOLDER\n", stderr);
        return 2;
    }
    const std::u16string programFolder = platform::FromUtf8(argv[1]);
    TQtDialogs dialogs;
    TLandexApplication application(argc, argv, dialogs);
    ApplyTheme(application);
    application.setWindowIcon(LandexIcon());
    TForm1 Form1(dialogs, programFolder);
    Form1.show();
    int status = 0;
    QTimer::singleShot(0, &Form1, [&] {
        status = Form1.CheckSearchFile->model()->rowCount() > 0 ? 0 : 1;
        application.quit();
    });
    application.exec();
    return status;
}
