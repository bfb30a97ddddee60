// The window's «История» of a row: the object's documents oldest first and what changed between them.
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include "frontend/HistoryView.h"
#include "frontend/SettingsDialog.h"
#include "frontend/Texts.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>

#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr char ParcelNumber[] = "47:20:0835002:286";
constexpr char ParcelFolder[] = "47/47 20/47 20 0835002/47 20 0835002 286";
constexpr char EarlierStem[] = "47 20 0835002 286 22-11-2016";
// The date in this name has to agree with the one init() writes into the document, 2018-03-01.
constexpr char LaterStem[] = "47 20 0835002 286 01-03-2018";

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

// Replaces each occurrence from left to right and goes on behind the inserted text, so a
// replacement that contains the searched text is not replaced again. Without a match the text
// comes back unchanged. The searched text must not be empty: it would match everywhere and the
// loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// init() files two documents of one parcel, from 2016 and 2018, which differ in area and date. The
// tests then look at them in two ways: through the history view, which compares neighbours in
// time, and through the marks that the browse list puts on outdated rows.
class HistoryTest : public QObject
{
    Q_OBJECT

private:
    std::optional<TWindowFixture> fixture;

    TWindowFixture& F() const { return const_cast<TWindowFixture&>(*fixture); }
    TCheckListView& Browse() { return F().Control<TCheckListView>("CheckSearchFile"); }

    // Gives the one history view of the window once it has finished, running the event loop
    // meanwhile. Null means that there was no view, more than one, or one not done within 20
    // seconds, so callers check it first.
    THistoryView* OpenedHistory()
    {
        const auto views = F().window->findChildren<THistoryView*>();
        if (views.size() != 1)
            return nullptr;
        auto* view = views.front();
        return QTest::qWaitFor([view] { return view->IsDone(); }, 20000) ? view : nullptr;
    }

private slots:
    void init()
    {
        fixture.emplace();
        const auto xml =
            testsupport::ReadText(fs::path(LANDEX_TEST_DATA_DIR) / "samples" / "kvzu_v07_gbezyuk-doc14347518.xml");
        F().AddFile(std::string(ParcelFolder) + "/" + EarlierStem + ".xml", xml);
        // The parcel re-surveyed: another area, and its date a later one.
        auto later = Replaced(xml, "<Area><Area>90445</Area>", "<Area><Area>91000</Area>");
        // Every occurrence of the date is changed, so no trace of 2016-11-22 stays in the later
        // document.
        later = Replaced(later, "2016-11-22", "2018-03-01");
        F().AddFile(std::string(ParcelFolder) + "/" + LaterStem + ".xml", later);
        F().Open();
    }
    void cleanup() { fixture.reset(); }

    void HistoryOfTheHighlightedRowComparesWithTheOneBefore()
    {
        auto& command = F().Control<QAction>("actHistory");
        QCOMPARE(command.text(), QString::fromUtf16(landex::frontend::HistoryActionText));
        QVERIFY(F().Control<QMenu>("MenuUpload").actions().contains(&command));
        F().Control<QLineEdit>("EdtSearch").setText(Q(ParcelNumber));
        // The earlier document is the highlighted one, yet the history must list both: it belongs
        // to the object, not to the row.
        TWindowFixture::SetCurrentRow(Browse(), TWindowFixture::RowOf(Browse(), Q(EarlierStem) + ".xml"));
        command.trigger();
        auto* view = OpenedHistory();
        QVERIFY(view);
        QCOMPARE(view->DocumentList->count(), 2);
        QVERIFY2(view->DocumentList->item(0)->text().endsWith(Q(EarlierStem) + ".xml"),
                 qPrintable(view->DocumentList->item(0)->text()));
        // The newest is chosen first: what changed since the one before.
        QVERIFY2(view->ChangesBrowser->toPlainText().contains(QStringLiteral("Площадь: 90 445 → 91 000 кв. м (+555)")),
                 qPrintable(view->ChangesBrowser->toPlainText()));
        // The oldest document has none before it to compare with, so a fixed text stands in place
        // of changes.
        view->DocumentList->setCurrentRow(0);
        QCOMPARE(view->ChangesBrowser->toPlainText(), QString::fromUtf16(landex::frontend::HistoryFirstText));
        // The browse page keeps its rows.
        QCOMPARE(F().Control<QLineEdit>("EdtSearch").text(), Q(ParcelNumber));
    }

    void theBrowseListMarksADocumentANewerOneOrItsAgeOvertook()
    {
        F().Control<QLineEdit>("EdtSearch").setText(Q(ParcelNumber));
        // Gives a row's tooltip and whether it has a text colour of its own; a marked row has
        // both.
        const auto tip = [this](const char* stem) {
            const auto index = Browse().model()->index(TWindowFixture::RowOf(Browse(), Q(stem) + ".xml"), 0);
            return std::pair(index.data(Qt::ToolTipRole).toString(), index.data(Qt::ForegroundRole).isValid());
        };
        QCOMPARE(tip(EarlierStem),
                 std::pair(QStringLiteral("Есть более новый документ этого объекта от 01.03.2018."), true));
        // The newest one is years old by now.
        const auto [later, muted] = tip(LaterStem);
        // Only the start and the end are compared, as the document's age in between depends on the
        // day the test runs.
        QVERIFY2(later.startsWith(QStringLiteral("Документу ")) &&
                     later.endsWith(QStringLiteral("пора заказать новый.")),
                 qPrintable(later));
        QVERIFY(muted);
        // A folder's row carries no mark.
        GoUpToTheBlock();
        QVERIFY(!Browse().model()->index(0, 0).data(Qt::ToolTipRole).isValid());
    }

    // The age is the settings' one: once the dialog gives documents more days, the shown rows are marked again.
    void theMarksFollowTheDaysTheSettingsGive()
    {
        F().Control<QLineEdit>("EdtSearch").setText(Q(ParcelNumber));
        // Looks the row up anew at each call, so the marks are read as they stand after the
        // settings change.
        const auto tip = [this](const char* stem) {
            return Browse()
                .model()
                ->index(TWindowFixture::RowOf(Browse(), Q(stem) + ".xml"), 0)
                .data(Qt::ToolTipRole)
                .toString();
        };
        // Without a mark at the start, its absence at the end would prove nothing.
        QVERIFY(!tip(LaterStem).isEmpty());
        QTest::mouseClick(&F().Control<QPushButton>("btnSettings"), Qt::LeftButton);
        auto* dialog = F().window->findChild<TSettingsDialog*>(QStringLiteral("SettingsDialog"));
        // The click has returned with the dialog still open, so the test can go on to fill it in.
        QVERIFY(dialog && dialog->isVisible());
        // The largest number the box takes, so that the document of 2018 no longer counts as old.
        dialog->spnStaleAfterDays->setValue(dialog->spnStaleAfterDays->maximum());
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(tip(LaterStem), QString());
        // This mark comes from the newer document and not from age, so more days do not remove it.
        QCOMPARE(tip(EarlierStem), QStringLiteral("Есть более новый документ этого объекта от 01.03.2018."));
    }

private:
    // Leaves out the parcel's own part of the number, so the list shows a folder in row 0. It
    // stands outside the private slots because Qt Test would run it as a test there.
    void GoUpToTheBlock() { F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("47:20:0835002")); }
};

LANDEX_WINDOW_TEST_MAIN(HistoryTest)
#include "HistoryTest.moc"
