/*
 * Edits a copy of the settings and gives it back through one callback. The constructor builds both
 * rows before it fills them, since CreateBaseRow and CreateRootsRow create the edit field and the
 * list that receive the values. The three file dialogs are made once with the rows, reused for
 * each choice and run through FDialogs. «OK» reaches accept(), which passes Values() to OnApply
 * and closes the dialog only when no exception came back.
 */
#include "frontend/SettingsDialog.h"

#include "frontend/Dialogs.h"
#include "frontend/ErrorBox.h"
#include "frontend/Texts.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace landex::frontend;

namespace {

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QPushButton* Button(const char16_t* text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(Text(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QFileDialog* FileDialog(QWidget* parent, const char* name, QFileDialog::FileMode mode)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setFileMode(mode);
    // Qt's own dialog is shown instead of the platform's, so the object name, the palette and the
    // style sheet apply to what the user sees.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (mode == QFileDialog::Directory)
        dialog->setOption(QFileDialog::ShowDirsOnly);
    return dialog;
}

// Larger than any age a document could sensibly reach; the setting reads at most six digits.
constexpr int MaxStaleAfterDays = 999999;

} // namespace

TSettingsDialog::TSettingsDialog(IDialogs& dialogs, const TSettingsValues& values, QWidget* parent)
    : QDialog(parent), FDialogs(dialogs)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(Text(SettingsTitleText));
    resize(640, 380);
    auto* rootsLabel = new QLabel(Text(SettingsRootsText), this);
    rootsLabel->setWordWrap(true);
    spnStaleAfterDays = new QSpinBox(this);
    spnStaleAfterDays->setObjectName(QStringLiteral("spnStaleAfterDays"));
    // The range must be set before the value: a new QSpinBox stops at 99, so a stored 365 would be
    // cut to 99.
    spnStaleAfterDays->setRange(0, MaxStaleAfterDays);
    auto* stale = new QHBoxLayout;
    stale->addWidget(new QLabel(Text(SettingsStaleText), this));
    stale->addWidget(spnStaleAfterDays);
    stale->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("SettingsButtons"));
    // QDialog::accept is virtual, so this connection runs the override below, with OnApply, and
    // not the base version.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(SettingsBaseFolderText), this));
    layout->addWidget(CreateBaseRow());
    layout->addSpacing(8);
    layout->addWidget(rootsLabel);
    // The stretch of 1 gives the extra height of a resized dialog to the list of roots; the other
    // rows keep theirs.
    layout->addWidget(CreateRootsRow(), 1);
    layout->addSpacing(8);
    layout->addLayout(stale);
    layout->addWidget(buttons);

    edtBaseFolder->setText(values.BaseFolder);
    for (const auto& root : values.Roots)
        lstRoots->addItem(QString::fromStdU16String(root));
    spnStaleAfterDays->setValue(values.StaleAfterDays);
}

QWidget* TSettingsDialog::CreateBaseRow()
{
    auto* row = new QWidget(this);
    edtBaseFolder = new QLineEdit(row);
    edtBaseFolder->setObjectName(QStringLiteral("edtBaseFolder"));
    btnChooseBase = Button(SettingsChooseText, "btnChooseBase", row);
    BaseDialog = FileDialog(this, "SettingsBaseDialog", QFileDialog::Directory);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edtBaseFolder, 1);
    layout->addWidget(btnChooseBase);
    connect(btnChooseBase, &QPushButton::clicked, this, [this] { ChooseBase(); });
    return row;
}

QWidget* TSettingsDialog::CreateRootsRow()
{
    auto* row = new QWidget(this);
    lstRoots = new QListWidget(row);
    lstRoots->setObjectName(QStringLiteral("lstRoots"));
    // Several rows can be selected together, which RemoveRoots relies on to remove them in one
    // click.
    lstRoots->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnAddRootFiles = Button(SettingsAddRootFilesText, "btnAddRootFiles", row);
    btnAddRootFolder = Button(SettingsAddRootFolderText, "btnAddRootFolder", row);
    btnRemoveRoot = Button(SettingsRemoveRootText, "btnRemoveRoot", row);
    RootFilesDialog = FileDialog(this, "RootFilesDialog", QFileDialog::ExistingFiles);
    RootFilesDialog->setNameFilters({Text(SettingsCertificateFilesText), Text(SettingsAllFilesText)});
    RootFolderDialog = FileDialog(this, "RootFolderDialog", QFileDialog::Directory);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAddRootFiles);
    buttons->addWidget(btnAddRootFolder);
    buttons->addWidget(btnRemoveRoot);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lstRoots, 1);
    layout->addLayout(buttons);
    connect(btnAddRootFiles, &QPushButton::clicked, this, [this] { AddRoots(*RootFilesDialog); });
    connect(btnAddRootFolder, &QPushButton::clicked, this, [this] { AddRoots(*RootFolderDialog); });
    connect(btnRemoveRoot, &QPushButton::clicked, this, [this] { RemoveRoots(); });
    return row;
}

TSettingsValues TSettingsDialog::Values() const
{
    // A field holding only spaces becomes an empty string, which btnSettingsClick takes as "leave
    // the base folder alone". The roots follow in the order of the list.
    TSettingsValues values{edtBaseFolder->text().trimmed(), {}, spnStaleAfterDays->value()};
    for (int row = 0; row < lstRoots->count(); ++row)
        values.Roots.push_back(lstRoots->item(row)->text().toStdU16String());
    return values;
}

void TSettingsDialog::accept()
{
    try {
        if (OnApply)
            OnApply(Values());
    } catch (const std::exception& error) {
        // Returning here skips QDialog::accept, so the dialog stays open with everything typed and
        // the user can correct it and press «OK» again.
        ShowErrorBox(FDialogs, error);
        return;
    }
    QDialog::accept();
}

void TSettingsDialog::ChooseBase()
{
    BaseDialog->setDirectory(edtBaseFolder->text());
    // An empty result leaves the typed folder as it was.
    const auto folders = FDialogs.RunFileDialog(*BaseDialog);
    if (!folders.isEmpty())
        edtBaseFolder->setText(folders.front());
}

// A path already listed is not added twice.
void TSettingsDialog::AddRoots(QFileDialog& dialog)
{
    // The list is searched again for each path, so a path that came twice in one choice is also
    // added once. The comparison is of the exact text: the same file spelled another way counts as
    // a new entry.
    for (const auto& path : FDialogs.RunFileDialog(dialog))
        if (lstRoots->findItems(path, Qt::MatchExactly).isEmpty())
            lstRoots->addItem(path);
}

void TSettingsDialog::RemoveRoots()
{
    // Deleting a QListWidgetItem also takes it out of its list. selectedItems() returns a separate
    // list of pointers, so the deletions do not disturb the loop; with nothing selected nothing
    // happens.
    qDeleteAll(lstRoots->selectedItems());
}
