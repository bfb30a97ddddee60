#pragma once
// The search page's «Поиск по содержанию»: a line of words (an address word, a holder, a category, a
// cadastral number) and its button; the window fills the search list with the documents found.

#include <QWidget>

class QLineEdit;
class QPushButton;

class TContentSearch final : public QWidget
{
    Q_OBJECT

public:
    explicit TContentSearch(QWidget* parent = nullptr);

    QString Words() const;
    void SetEnabled(bool enabled);

signals:
    void searchRequested();

private:
    QLineEdit* EdtContent = nullptr;
    QPushButton* btnContentSearch = nullptr;
};
