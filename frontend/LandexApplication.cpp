/*
 * Wraps Qt's event delivery so that a std::exception thrown by a handler is shown to the user;
 * anything else thrown passes through.
 */
#include "frontend/LandexApplication.h"

#include "frontend/ErrorBox.h"

TLandexApplication::TLandexApplication(int& argc, char** argv, IDialogs& dialogs)
    : QApplication(argc, argv), FDialogs(dialogs)
{
}

bool TLandexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        landex::frontend::ShowErrorBox(FDialogs, error);
    }
    return false;
}
