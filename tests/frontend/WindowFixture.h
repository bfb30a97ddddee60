#pragma once
// The real window on the real engine: a scratch program folder whose Landex.ini points Directory at a
// scratch base, the build's stylesheet beside it, TMPDIR and the user's config folder inside the scratch.

#include "RecordingDialogs.h"
#include "TestSupport.h"
#include "frontend/KPT.h"

#include <QListWidget>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <memory>

class TWindowFixture
{
public:
    TWindowFixture() : FOldTemp(qgetenv("TMPDIR")), FOldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        namespace fs = std::filesystem;
        fs::create_directories(Temp());
        fs::create_directories(scratch / "config");
        fs::create_directories(Base());
        testsupport::WriteText(Program() / "Landex.ini",
                               "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" + Base().string() +
                                   "\n");
        fs::create_symlink(fs::path(LANDEX_PROGRAM_DIR) / "Landex.xsl", Program() / "Landex.xsl");
        fs::create_symlink(fs::path(LANDEX_PROGRAM_DIR) / "Card.xsl", Program() / "Card.xsl");
        qputenv("TMPDIR", Temp().c_str());
        qputenv("XDG_CONFIG_HOME", (scratch / "config").c_str());
        // The window's own settings (size, place, page) go to the scratch too.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString((scratch / "settings").string()));
        RecordedDialogs().Reset();
    }
    ~TWindowFixture()
    {
        window.reset();
        Restore("TMPDIR", FOldTemp);
        Restore("XDG_CONFIG_HOME", FOldConfig);
        RecordedDialogs().Reset();
    }
    TWindowFixture(const TWindowFixture&) = delete;
    TWindowFixture& operator=(const TWindowFixture&) = delete;

    TForm1& Open() { return Open(Program().u16string()); }
    TForm1& Open(const std::u16string& programFolder)
    {
        window = std::make_unique<TForm1>(RecordedDialogs(), programFolder);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the window was never shown");
        return *window;
    }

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
    std::filesystem::path WorkFolder() const { return Temp() / "temp"; }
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

    static QStringList Rows(const QListWidget& list)
    {
        QStringList rows;
        for (int i = 0; i < list.count(); ++i)
            rows << list.item(i)->text();
        return rows;
    }
    // The file system lists in its own order, so expectations compare sorted rows.
    static QStringList SortedRows(const QListWidget& list)
    {
        auto rows = Rows(list);
        rows.sort();
        return rows;
    }
    static QStringList CheckedRows(const QListWidget& list)
    {
        QStringList rows;
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->checkState() == Qt::Checked)
                rows << list.item(i)->text();
        rows.sort();
        return rows;
    }
    static void DoubleClickRow(QListWidget& list, const QString& text)
    {
        const auto found = list.findItems(text, Qt::MatchExactly);
        if (found.isEmpty())
            qFatal("no row %s", qPrintable(text));
        list.scrollToItem(found.front());
        const auto at = list.visualItemRect(found.front()).center();
        // As a person does it: the first click makes the row current.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    static void CheckRow(QListWidget& list, const QString& text)
    {
        const auto found = list.findItems(text, Qt::MatchExactly);
        if (found.isEmpty())
            qFatal("no row %s", qPrintable(text));
        found.front()->setCheckState(Qt::Checked);
    }

    testsupport::ScratchDir scratch;
    std::unique_ptr<TForm1> window;

private:
    static void Restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray FOldTemp;
    QByteArray FOldConfig;
};
