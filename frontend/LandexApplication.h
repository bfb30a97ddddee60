#pragma once
// The application object: the one place where an exception escaping a command becomes the error box.

#include <QApplication>

class IDialogs;

class TLandexApplication final : public QApplication
{
public:
    TLandexApplication(int& argc, char** argv, IDialogs& dialogs);

    // The window stays open and keeps its state; the failed command just ends.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    IDialogs& FDialogs;
};
