#pragma once
// The history of one object in a window of its own: its stored documents oldest first and, for the chosen
// document, what changed since the one before it (or, with two chosen, between those two). The documents are
// read off the user-interface thread.

#include "app/history/ObjectHistory.h"

#include <QDialog>
#include <QString>

#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;

class THistoryView : public QDialog
{
    Q_OBJECT

public:
    THistoryView(std::u16string number, std::u16string baseFolder, std::u16string programFolder,
                 QWidget* parent = nullptr);

    // True once the documents are read (or their failure shown).
    bool IsDone() const { return FDone; }

    QListWidget* DocumentList = nullptr;
    QTextBrowser* ChangesBrowser = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void Start();
    void ShowHistory(landex::app::history::ObjectHistory history);
    void ShowFailure(const QString& message);
    void ShowChanges();

    std::u16string FNumber;
    std::u16string FBaseFolder;
    std::u16string FProgramFolder;
    landex::app::history::ObjectHistory FHistory;
    QLabel* FStatus = nullptr;
    bool FDone = false;
};
