#pragma once
// The dialogs a person sees: message boxes titled with the application's name, the file dialogs as given.

#include "frontend/Dialogs.h"

class TQtDialogs final : public IDialogs
{
public:
    void ShowMessage(TMessageKind kind, const QString& text) override;
    bool Ask(const QString& text) override;
    QStringList RunFileDialog(QFileDialog& dialog) override;
    bool RunPrintDialog(QPrintDialog& dialog) override;
    void OpenAddress(const QUrl& address) override;
};
