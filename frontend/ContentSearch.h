#pragma once
// The search page's «Поиск по содержанию»: a line of words (an address word, a holder, a category, a
// cadastral number), where they are looked for, and its button; the window fills the search list with the
// documents found. The window disables it, as its other engine commands, while there is no engine or a job runs.

#include "app/index/ContentIndex.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

class TContentSearch final : public QWidget
{
    Q_OBJECT

public:
    explicit TContentSearch(QWidget* parent = nullptr);

    QString Words() const;
    landex::app::index::Field SearchField() const;

signals:
    void searchRequested();

private:
    QLineEdit* EdtContent = nullptr;
    QComboBox* cmbContentField = nullptr;
    QPushButton* btnContentSearch = nullptr;
};
