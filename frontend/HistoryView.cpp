/*
 * Lists the stored documents of one object and shows what changed between two of them. The
 * constructor builds the widgets and ends with Start, which reads the documents on a pool thread
 * and queues the outcome back to the user-interface thread: ShowHistory keeps the result and fills
 * the list, ShowFailure puts the error in the status label. Selecting rows then runs ShowChanges,
 * which compares entries held in FHistory. List row n stands for FHistory.entries[n], so the two
 * must keep the same length and order.
 */
#include "frontend/HistoryView.h"

#include "app/Messages.h"
#include "app/content/ContentReader.h"
#include "app/history/ChangeText.h"
#include "frontend/Texts.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QThreadPool>
#include <QVBoxLayout>

using namespace landex::frontend;
namespace history = landex::app::history;

namespace {

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// «01.03.2018 — выписка»: how the comparison names its two documents.
QString DatedKind(const history::HistoryEntry& entry)
{
    const auto& document = entry.document;
    return Utf8(history::DateText(document.date, history::Language::Russian) + " — " +
                history::KindText(document.kind, history::Language::Russian));
}

QString EntryText(const history::HistoryEntry& entry)
{
    return DatedKind(entry) + QStringLiteral(" — ") + QString::fromStdU16String(platform::ExtractFileName(entry.path));
}

} // namespace

THistoryView::THistoryView(std::u16string number, std::u16string baseFolder, std::u16string programFolder,
                           QWidget* parent)
    : QDialog(parent), FNumber(std::move(number)), FBaseFolder(std::move(baseFolder)),
      FProgramFolder(std::move(programFolder))
{
    setObjectName(QStringLiteral("HistoryView"));
    setWindowFlag(Qt::Window);
    setWindowTitle(Text(HistoryTitlePrefix) + QString::fromStdU16String(FNumber));
    resize(760, 560);
    DocumentList = new QListWidget(this);
    DocumentList->setObjectName(QStringLiteral("DocumentList"));
    DocumentList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ChangesBrowser = new QTextBrowser(this);
    ChangesBrowser->setObjectName(QStringLiteral("ChangesBrowser"));
    ChangesBrowser->setOpenLinks(false);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(DocumentList);
    splitter->addWidget(ChangesBrowser);
    FStatus = new QLabel(Text(HistoryReadingText), this);
    btnClose = new QPushButton(Text(CardCloseText), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FStatus, 1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // Connected before Start, because ShowHistory selects a row itself and relies on this signal
    // to show the first comparison.
    connect(DocumentList, &QListWidget::itemSelectionChanged, this, &THistoryView::ShowChanges);
    Start();
}

// A view closed meanwhile gets nothing: the result is delivered through the application object.
void THistoryView::Start()
{
    // The task holds a QPointer, not this, and copies of the three strings, since the view may be
    // deleted while the reading goes on.
    QPointer<THistoryView> self(this);
    // The application's pool, which the application waits for when it ends: no thread outlives it.
    QThreadPool::globalInstance()->start([self, number = FNumber, base = FBaseFolder, folder = FProgramFolder] {
        // Queued to the application object, the call runs on the thread the view lives and is
        // deleted on, so the view cannot vanish between the test of self and its use.
        const auto deliver = [self](auto apply) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, apply] {
                    if (self)
                        apply(*self);
                },
                Qt::QueuedConnection);
        };
        // An exception must not leave a pool task, so a std::exception is turned into the status
        // text instead.
        try {
            // Loaded once and lent by reference to the reader callback, which runs for the
            // documents of this one HistoryOf call.
            const auto stylesheet = landex::app::content::ContentStylesheet(folder + u"/");
            auto found =
                history::HistoryOf(base, number, [&stylesheet](const std::u16string& path, const std::string& object) {
                    return landex::app::content::ReadContent(path, stylesheet, {.object = object});
                });
            deliver([found](THistoryView& view) { view.ShowHistory(found); });
        } catch (const std::exception& error) {
            const auto message = QString::fromStdU16String(landex::app::MessageOf(error));
            deliver([message](THistoryView& view) { view.ShowFailure(message); });
        }
    });
}

void THistoryView::ShowHistory(history::ObjectHistory found)
{
    // FHistory is set before rows are added and selected, because the selection at the end calls
    // ShowChanges at once, which indexes it.
    FHistory = std::move(found);
    FDone = true;
    for (const auto& entry : FHistory.entries)
        DocumentList->addItem(EntryText(entry));
    FStatus->setText(FHistory.entries.empty() ? Text(HistoryNoneText) : Text(HistoryChooseText));
    // Selects the last entry, the newest as the list runs oldest first, so the view opens on the
    // latest change.
    if (!FHistory.entries.empty())
        DocumentList->setCurrentRow(static_cast<int>(FHistory.entries.size()) - 1);
}

void THistoryView::ShowFailure(const QString& message)
{
    // Set on failure too, so that code waiting on IsDone does not wait forever.
    FDone = true;
    FStatus->setText(message);
}

// One chosen document against the one before it; two chosen against each other, the older first.
void THistoryView::ShowChanges()
{
    auto rows = DocumentList->selectionModel()->selectedRows();
    // The order of selectedRows is not the list's order, so sorting puts the smaller row, the
    // older document, in front.
    std::sort(rows.begin(), rows.end());
    if (rows.empty() || rows.size() > 2)
        return ChangesBrowser->clear();
    const int newer = rows.back().row();
    // Rows 4 and 2 chosen give older 2 and newer 4; row 3 alone gives older 2; row 0 alone gives
    // -1, a document with nothing before it.
    const int older = rows.size() == 2 ? rows.front().row() : newer - 1;
    if (older < 0)
        return ChangesBrowser->setPlainText(Text(HistoryFirstText));
    const auto& entries = FHistory.entries;
    const auto number = history::ModelNumber(FNumber);
    const auto changes = history::Compare(entries[older].document, entries[newer].document, number);
    // The two-argument arg fills both places in one pass, so a percent sign in the first text is
    // not taken for a place marker.
    QStringList lines{Text(HistoryComparedText).arg(DatedKind(entries[older]), DatedKind(entries[newer]))};
    for (const auto& change : changes)
        lines << Utf8(history::ChangeText(change, history::Language::Russian));
    if (changes.empty())
        lines << Text(HistoryNoChangeText);
    ChangesBrowser->setPlainText(lines.join(QLatin1Char('\n')));
}
