#pragma once
// The dialog seam as the window tests see it: file dialogs answered from a queue, every message kept.

#include "frontend/Dialogs.h"

#include <QFileDialog>
#include <QList>

#include <functional>
#include <vector>

struct TShownMessage
{
    TMessageKind Kind;
    QString Text;
};

class TRecordingDialogs final : public IDialogs
{
public:
    void ShowMessage(TMessageKind kind, const QString& text) override { Messages.push_back({kind, text}); }
    // An unanswered question is answered No.
    bool Ask(const QString& text) override
    {
        Questions << text;
        return !AskAnswers.isEmpty() && AskAnswers.takeFirst();
    }
    // An unanswered dialog counts as cancelled.
    QStringList RunFileDialog(QFileDialog& dialog) override
    {
        Dialogs << dialog.objectName();
        return Answers.isEmpty() ? QStringList() : Answers.takeFirst();
    }
    // An unanswered print dialog counts as cancelled; an answer may set up the dialog's printer first.
    bool RunPrintDialog(QPrintDialog& dialog) override
    {
        Dialogs << QStringLiteral("PrintDialog");
        if (PrintAnswers.isEmpty())
            return false;
        return PrintAnswers.takeFirst()(dialog);
    }
    void OpenAddress(const QUrl& address) override { Addresses << address; }

    void Reset()
    {
        Answers.clear();
        AskAnswers.clear();
        Questions.clear();
        PrintAnswers.clear();
        Messages.clear();
        Dialogs.clear();
        Addresses.clear();
    }

    QList<QStringList> Answers;
    QList<bool> AskAnswers;
    QStringList Questions;
    QList<std::function<bool(QPrintDialog&)>> PrintAnswers;
    std::vector<TShownMessage> Messages;
    QStringList Dialogs;
    QList<QUrl> Addresses;
};

// The one instance the test application reports escaped exceptions to.
inline TRecordingDialogs& RecordedDialogs()
{
    static TRecordingDialogs dialogs;
    return dialogs;
}
