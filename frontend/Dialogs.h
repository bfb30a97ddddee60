#pragma once
// The seam between the window and its modal dialogs, so tests can answer them and read what was shown.

#include <QString>
#include <QStringList>
#include <QUrl>

class QFileDialog;
class QPrintDialog;

enum class TMessageKind
{
    Information,
    Warning,
    Error
};

class IDialogs
{
public:
    virtual ~IDialogs() = default;

    // A message box with one OK button, returning when it is closed.
    virtual void ShowMessage(TMessageKind kind, const QString& text) = 0;
    // A question with Yes and No buttons; true for Yes.
    virtual bool Ask(const QString& text) = 0;
    // Runs a prepared file or folder dialog; the chosen paths, empty when the user cancelled.
    virtual QStringList RunFileDialog(QFileDialog& dialog) = 0;
    // Runs the platform's print dialog over its printer; true when the user chose to print.
    virtual bool RunPrintDialog(QPrintDialog& dialog) = 0;
    // Asks the desktop to open a web address; a failure is not reported.
    virtual void OpenAddress(const QUrl& address) = 0;
};
