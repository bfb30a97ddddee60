// LandexView: the application, its theme and the one main window.
#include "frontend/KPT.h"
#include "frontend/LandexApplication.h"
#include "frontend/QtDialogs.h"
#include "frontend/Resources.h"
#include "frontend/Theme.h"
#include "frontend/Translations.h"

int main(int argc, char** argv)
{
    TQtDialogs dialogs;
    TLandexApplication application(argc, argv, dialogs);
    // The main window owns its own task-bar entry in Qt, so there is nothing to set for it.
    ApplyTheme(application);
    LoadQtTranslations(application);
    application.setWindowIcon(LandexIcon());
    TForm1 Form1(dialogs);
    Form1.show();
    return application.exec();
}
