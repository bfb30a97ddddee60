/*
 * Sets up a scratch program folder, points the process environment at it, and opens a TForm1 whose
 * dialogs are recorded, so a test can drive the real widgets and then look at the files on disk.
 * Construction comes first, then Open, then Control to reach a widget by its object name. The
 * static helpers read and change any list through its model, so they work on a QAbstractItemView
 * of whatever kind. A window that is never shown, a control or a row text that is not found ends
 * the test program through qFatal instead of returning a failure.
 */
#pragma once
// The real window on the real engine: a scratch program folder whose Landex.ini points Directory at a
// scratch base, the build's stylesheet beside it, TMPDIR and the user's config folder inside the scratch.

#include "RecordingDialogs.h"
#include "TestSupport.h"
#include "frontend/KPT.h"

#include "frontend/CheckListView.h"

#include <QListWidget>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <memory>

class TWindowFixture
{
public:
    // The initialisers save the three variables before the body overwrites them. A variable that
    // was not set is saved as a null QByteArray, which Restore relies on.
    TWindowFixture()
        : FOldTemp(qgetenv("TMPDIR")), FOldConfig(qgetenv("XDG_CONFIG_HOME")), FOldCache(qgetenv("XDG_CACHE_HOME"))
    {
        namespace fs = std::filesystem;
        fs::create_directories(Temp());
        fs::create_directories(scratch / "config");
        fs::create_directories(Base());
        // Nothing above creates Program(), so this write makes the folder, which the symlinks
        // below need as their parent.
        testsupport::WriteText(Program() / "Landex.ini",
                               "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" + Base().string() +
                                   "\n");
        fs::create_symlink(fs::path(LANDEX_PROGRAM_DIR) / "Landex.xsl", Program() / "Landex.xsl");
        fs::create_symlink(fs::path(LANDEX_PROGRAM_DIR) / "Card.xsl", Program() / "Card.xsl");
        for (const char* folder : {"dict", "content"})
            fs::create_directory_symlink(fs::path(LANDEX_PROGRAM_DIR) / folder, Program() / folder);
        qputenv("TMPDIR", Temp().c_str());
        qputenv("XDG_CONFIG_HOME", (scratch / "config").c_str());
        // The user's content index, which an import and the content search keep.
        qputenv("XDG_CACHE_HOME", (scratch / "cache").c_str());
        // The window's own settings (size, place, page) go to the scratch too.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString((scratch / "settings").string()));
        // The recorder is shared by all fixtures in the process; without a reset here and in the
        // destructor, one test's dialogs would show up in the next.
        RecordedDialogs().Reset();
    }
    ~TWindowFixture()
    {
        // The window goes first, while its folders and the redirected variables still stand. Left
        // to the member destructors, it would be destroyed only after the environment had been
        // switched back.
        window.reset();
        Restore("TMPDIR", FOldTemp);
        Restore("XDG_CONFIG_HOME", FOldConfig);
        Restore("XDG_CACHE_HOME", FOldCache);
        RecordedDialogs().Reset();
    }
    TWindowFixture(const TWindowFixture&) = delete;
    TWindowFixture& operator=(const TWindowFixture&) = delete;

    TForm1& Open() { return Open(Program().u16string()); }
    // A second Open builds the new window before the assignment destroys the earlier one, so both
    // exist for a moment. References from the earlier Open or from Control dangle afterwards.
    TForm1& Open(const std::u16string& programFolder)
    {
        window = std::make_unique<TForm1>(RecordedDialogs(), programFolder);
        window->show();
        // show() only asks for the window; clicks need it laid out and exposed, so this runs the
        // event loop until it is or the wait times out.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the window was never shown");
        return *window;
    }

    // Needs an earlier Open. The search covers nested children and matches both name and type, so
    // a wrong T ends in qFatal just like a wrong name. The window keeps ownership of the control.
    template <class T> T& Control(const char* name) const
    {
        auto* control = window->findChild<T*>(QString::fromLatin1(name));
        if (!control)
            qFatal("no control %s", name);
        return *control;
    }

    std::filesystem::path Program() const { return scratch / "program"; }
    std::filesystem::path Base() const { return scratch / "base"; }
    std::filesystem::path Temp() const { return scratch / "tmp"; }
    // The window's engine works in a private folder of its own below Temp().
    std::filesystem::path WorkFolder() const
    {
        // rfind with position 0 tests the beginning only: "temp-12" matches, "my-temp-12" does
        // not. The iteration order is unspecified, so the result is definite only while one such
        // folder exists.
        for (const auto& entry : std::filesystem::directory_iterator(Temp()))
            if (entry.path().filename().string().rfind("temp-", 0) == 0)
                return entry.path();
        return Temp() / "temp-none";
    }
    std::filesystem::path Target() const { return scratch / "target"; }

    void AddFile(const std::string& relative, const std::string& content = "x") const
    {
        testsupport::WriteText(Base() / std::filesystem::u8path(relative), content);
    }
    void AddFolder(const std::string& relative) const
    {
        std::filesystem::create_directories(Base() / std::filesystem::u8path(relative));
    }

    // The names of the files in a folder, sorted; empty when the folder does not exist.
    static QStringList FilesIn(const std::filesystem::path& folder)
    {
        QStringList names;
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names << QString::fromStdString(entry.path().filename().string());
        names.sort();
        return names;
    }

    static int Count(const QAbstractItemView& list) { return list.model()->rowCount(); }
    static QString Text(const QAbstractItemView& list, int row)
    {
        // A row out of range gives an invalid index, whose data reads as an empty string.
        return list.model()->index(row, 0).data().toString();
    }
    static QStringList Rows(const QAbstractItemView& list)
    {
        QStringList rows;
        for (int i = 0; i < Count(list); ++i)
            rows << Text(list, i);
        return rows;
    }
    // For expectations that do not depend on the order of the rows.
    static QStringList SortedRows(const QAbstractItemView& list)
    {
        auto rows = Rows(list);
        rows.sort();
        return rows;
    }
    static bool IsChecked(const QAbstractItemView& list, int row)
    {
        // An item without a check state yields an invalid value, which toInt turns into 0, that
        // is, unchecked.
        return list.model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    static QStringList CheckedRows(const QAbstractItemView& list)
    {
        QStringList rows;
        for (int i = 0; i < Count(list); ++i)
            if (IsChecked(list, i))
                rows << Text(list, i);
        rows.sort();
        return rows;
    }
    static int RowOf(const QAbstractItemView& list, const QString& text)
    {
        // The text must match in full, and of several equal rows the first is taken.
        const int row = static_cast<int>(Rows(list).indexOf(text));
        if (row < 0)
            qFatal("no row %s", qPrintable(text));
        return row;
    }
    static void DoubleClickRow(QAbstractItemView& list, const QString& text)
    {
        const auto index = list.model()->index(RowOf(list, text), 0);
        // visualRect is in viewport coordinates, so the row has to be scrolled into view first or
        // the clicks would land outside the visible area. They go to the viewport because that is
        // the widget receiving the mouse events.
        list.scrollTo(index);
        const auto at = list.visualRect(index).center();
        // As a person does it: the first click makes the row current.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    static void SetChecked(QAbstractItemView& list, int row)
    {
        // Set through the model, with no mouse event, so the row need not be visible.
        list.model()->setData(list.model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }
    static void CheckRow(QAbstractItemView& list, const QString& text) { SetChecked(list, RowOf(list, text)); }
    // Row -1 leaves the list without a current row.
    static void SetCurrentRow(QAbstractItemView& list, int row,
                              QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect)
    {
        list.selectionModel()->setCurrentIndex(list.model()->index(row, 0), how);
    }

    // Declared before the window, so it is destroyed after it.
    testsupport::ScratchDir scratch;
    std::unique_ptr<TForm1> window;

private:
    static void Restore(const char* name, const QByteArray& value)
    {
        // isNull, not isEmpty: a variable that was set to an empty string is put back as empty,
        // and one that was not set is removed again.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray FOldTemp;
    QByteArray FOldConfig;
    QByteArray FOldCache;
};
