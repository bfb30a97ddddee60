#pragma once
// «Настройки»: the base folder, the trusted roots of the signature check (files or folders) and the age after
// which a document is due for renewal. It only edits; what «OK» does is the caller's, and an error of that
// keeps the dialog open with its message shown.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class IDialogs;
class QFileDialog;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

struct TSettingsValues
{
    QString BaseFolder;
    std::vector<std::u16string> Roots;
    int StaleAfterDays = 0;
};

class TSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    TSettingsDialog(IDialogs& dialogs, const TSettingsValues& values, QWidget* parent = nullptr);

    TSettingsValues Values() const;
    // Called by «OK» with the values shown; what it raises keeps the dialog open.
    std::function<void(const TSettingsValues&)> OnApply;

    void accept() override;

    QLineEdit* edtBaseFolder = nullptr;
    QPushButton* btnChooseBase = nullptr;
    QListWidget* lstRoots = nullptr;
    QPushButton* btnAddRootFiles = nullptr;
    QPushButton* btnAddRootFolder = nullptr;
    QPushButton* btnRemoveRoot = nullptr;
    QSpinBox* spnStaleAfterDays = nullptr;
    QFileDialog* BaseDialog = nullptr;
    QFileDialog* RootFilesDialog = nullptr;
    QFileDialog* RootFolderDialog = nullptr;

private:
    QWidget* CreateBaseRow();
    QWidget* CreateRootsRow();
    void ChooseBase();
    void AddRoots(QFileDialog& dialog);
    void RemoveRoots();

    IDialogs& FDialogs;
};
