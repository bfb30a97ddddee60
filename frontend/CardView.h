#pragma once
// The card of one stored document in a window of its own, with print and PDF. The card is made off the
// user-interface thread; a plan's very long table shows its first rows, print and PDF get every row.

#include <QDialog>
#include <QString>

#include <string>

class IDialogs;
class QLabel;
class QPagedPaintDevice;
class QPushButton;
class QTextBrowser;

class TCardView : public QDialog
{
    Q_OBJECT

public:
    // Rows of a plan's table the view shows; print and PDF show them all.
    static constexpr size_t ViewRows = 300;

    // The program folder names the roots the document's signature line is checked against.
    TCardView(IDialogs& dialogs, std::u16string document, std::u16string stylesheet, std::u16string programFolder,
              QWidget* parent = nullptr);

    // True once the whole card is made (print and PDF are then enabled), or its failure shown.
    bool IsDone() const { return FDone; }
    // The card as print and PDF get it; empty until made.
    const QString& FullHtml() const { return FFullHtml; }

    void Print();
    // Asks for a file through the dialog seam and writes the card there as PDF, A4.
    void SavePdf();

    QTextBrowser* CardBrowser = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnSavePdf = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void Start();
    void ShowCard(const QString& html);
    void KeepFull(const QString& html);
    void ShowFailure(const QString& message);
    void PrintTo(QPagedPaintDevice& device) const;
    void RunCommand(void (TCardView::*handler)());

    IDialogs& FDialogs;
    std::u16string FDocument;
    std::u16string FStylesheet;
    std::u16string FProgramFolder;
    QLabel* FStatus = nullptr;
    QString FFullHtml;
    bool FDone = false;
};
