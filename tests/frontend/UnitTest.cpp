// The window's widget-free rules, each alone.
#include "frontend/ErrorBox.h"
#include "frontend/Import.h"
#include "frontend/Rows.h"
#include "frontend/Texts.h"
#include "platform/Exception.h"

#include <QDir>
#include <QTest>

#include <stdexcept>

using namespace landex::frontend;

namespace {

} // namespace

// Checks the functions that make the window's texts and sort dropped paths, by plain calls with
// fixed input. It runs without an application object, so nothing tested here may need widgets or
// an event loop. A slot whose name ends in _data fills a table, and the slot of the same name
// without the ending runs once for each row and fetches the columns by name.
class UnitTest : public QObject
{
    Q_OBJECT

private slots:
    // The last character decides: a full stop is added when its code is greater than that of the
    // full stop, 0x2E. The slash (0x2F) is the nearest code that gets one and the hyphen (0x2D)
    // the nearest below that does not. The full stop itself is not above 0x2E, so it is not
    // doubled.
    void errorBoxAddsAFullStopAfterCharactersCodedAboveIt_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Unable to write to /a/Landex.ini"
                                << "Unable to write to /a/Landex.ini.";
        QTest::newRow("cyrillic") << "ошибка выгрузки"
                                  << "ошибка выгрузки.";
        QTest::newRow("slash, just above") << "path /"
                                           << "path /.";
        QTest::newRow("digit") << "code 7"
                               << "code 7.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("exclamation") << "Поиск!"
                                     << "Поиск!";
        QTest::newRow("quote") << "pattern \"36 [\""
                               << "pattern \"36 [\"";
        QTest::newRow("hyphen, just below") << "a -"
                                            << "a -";
        QTest::newRow("blank") << "a "
                               << "a ";
        // There is no last character to compare, so an empty message has to stay empty.
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorBoxAddsAFullStopAfterCharactersCodedAboveIt()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    // The number is cut at blanks, colons and semicolons, empty parts are dropped, the last part
    // is taken off and the rest is joined with single blanks. So " 36;;20 : 100 " gives 36, 20 and
    // 100, and then "36 20". A single part leaves nothing.
    void backText_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("up");
        QTest::newRow("blanks") << "36 20 100"
                                << "36 20";
        QTest::newRow("colons") << "36:20:100"
                                << "36 20";
        QTest::newRow("mixed and doubled") << " 36;;20 : 100 "
                                           << "36 20";
        QTest::newRow("one part") << "36"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
        // Hyphens and the dot do not part the number, so the date with its ending is one part and
        // goes as a whole.
        QTest::newRow("file name") << "36 20 1 01-02-2020.xml"
                                   << "36 20 1";
    }
    void backText()
    {
        QFETCH(QString, number);
        QFETCH(QString, up);
        QCOMPARE(BackText(number), up);
    }

    void rowTextIsTheLastPathComponent()
    {
        QCOMPARE(RowText(u"/base/36/36 20"), QStringLiteral("36 20"));
        QCOMPARE(RowText(u"/base/36/36 20 1 01-02-2020.xml"), QStringLiteral("36 20 1 01-02-2020.xml"));
    }

    // The line break at the end is kept and turned into CR LF like the one in the middle.
    void maskLinesAreJoinedWithCrLf() { QCOMPARE(JoinedLines("36 1*\n36 20\n"), QStringLiteral("36 1*\r\n36 20\r\n")); }

    void importTexts()
    {
        using landex::app::ArchiveResult;
        using landex::app::StoredOutcome;
        // The values are given by position: the path, whether it went well, the stored documents,
        // the failures. A field put in between them would shift what these lines mean.
        const ArchiveResult added{u"/in/a.zip", true, {{StoredOutcome::Stored, u"1:2:3", u"/b/x.xml", {}}}, {}};
        const ArchiveResult replaced{u"/in/r.zip", true, {{StoredOutcome::Replaced, u"1:2:3", u"/b/x.xml", {}}}, {}};
        const ArchiveResult failed{u"/in/b.ZIP", false, {}, {{u"/in/b.ZIP", u"Файл не является ZIP-архивом."}}};
        QCOMPARE(ImportLogLine(added), QStringLiteral("Архив a.zip добавлен."));
        QCOMPARE(ImportLogLine(replaced), QStringLiteral("Архив r.zip добавлен: заменена прежняя копия."));
        QCOMPARE(ImportLogLine(failed), QStringLiteral("Архив b.ZIP ОШИБКА! Файл не является ZIP-архивом."));

        landex::app::ImportBatchResult batch;
        batch.archives = {added, failed};
        batch.totals.added = 1;
        batch.totals.failed = 1;
        // The log line shows the bare file name, but the closing text gives a failed archive by
        // its full path.
        QCOMPARE(ImportClosingText(batch), QStringLiteral("Добавлено архивов: 1, не загружено: 1.\r\nДанные файлы не "
                                                          "были загружены: \r\n/in/b.ZIP — Файл не является "
                                                          "ZIP-архивом.\r\n"));
        batch.archives = {added};
        // Replaces all the totals, so the failure counted above is gone. The 2 at the end is the
        // number of archives not processed.
        batch.totals = {1, 0, 1, 0, 0, 2};
        batch.cancelled = true;
        QCOMPARE(ImportClosingText(batch),
                 QStringLiteral("Добавлено архивов: 1, не загружено: 0. Импорт прерван, не обработано архивов: 2."));
        // The totals still hold the 2, yet the text no longer speaks of it: the flag chooses the
        // wording, not the count.
        batch.cancelled = false;
        QCOMPARE(ImportClosingText(batch), QStringLiteral("Операция выполенна успешно. Добавлено архивов: 1, не "
                                                          "загружено: 0."));
    }

    // A name is shown as it is, but a control character in it can never break, fake or hide a line.
    void controlCharactersAreEscaped_data()
    {
        // Codes below 0x20 and from 0x7f to 0x9f are shown as \x and two lower-case hex digits, so
        // a newline becomes \x0a.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("newline, return, escape, tab")
            << QStringLiteral("a\nb\r\x1b[31m.zip\t") << QStringLiteral("a\\x0ab\\x0d\\x1b[31m.zip\\x09");
        // Put together from a QChar, because a plain C string would end at the NUL.
        QTest::newRow("nul") << QString(QChar(0)) + "a" << QStringLiteral("\\x00a");
        QTest::newRow("del") << QStringLiteral("a\x7f.zip") << QStringLiteral("a\\x7f.zip");
        // Single characters again: inside one literal, the digits 31 after \x9b would be read as
        // part of the same escape.
        QTest::newRow("c1 next line and csi")
            << QString(QChar(0x85)) + QChar(0x9b) + "31m" << QStringLiteral("\\x85\\x9b31m");
        // The nearest codes that stay as they are: 0x20 and 0x7e on either side of the first gap,
        // 0xa0 just after the second range.
        QTest::newRow("just outside the ranges") << QString(QChar(0x20)) + QChar(0x7e) + QChar(0xa0) + "Ё"
                                                 << QString(QChar(0x20)) + QChar(0x7e) + QChar(0xa0) + "Ё";
        QTest::newRow("cyrillic") << QStringLiteral("Архив ок.zip") << QStringLiteral("Архив ок.zip");
    }
    void controlCharactersAreEscaped()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(PrintableText(name), shown);
        // The name becomes the last part of a path, so this shows that the log line escapes it
        // too.
        const landex::app::ArchiveResult archive{u"/in/" + name.toStdU16String(), true, {}, {}};
        QCOMPARE(ImportLogLine(archive), QStringLiteral("Архив ") + shown + QStringLiteral(" добавлен."));
    }

    void aDropTakesFoldersAndZipFilesAndNamesTheRest()
    {
        // A folder that really exists, since it has no ending to be known by. The archives are
        // taken by their ending in either case, and their files need not exist.
        const auto folder = QDir::tempPath();
        const QList<QUrl> urls{QUrl::fromLocalFile("/in/a.zip"), QUrl::fromLocalFile("/in/notes.txt"),
                               QUrl("https://example.org/b.zip"), QUrl::fromLocalFile("/in/C.ZIP"),
                               QUrl::fromLocalFile(folder)};
        // The web address lands in neither list: it is not a local file, so it is not named as
        // refused either. The order of the drop is kept.
        const auto paths = DroppedPaths(urls);
        QCOMPARE(paths.Importable, QStringList({"/in/a.zip", "/in/C.ZIP", folder}));
        QCOMPARE(paths.Refused, QStringList({"/in/notes.txt"}));
        QCOMPARE(NotAnArchiveLine("/in/notes.txt"),
                 QStringLiteral("Файл notes.txt не является ZIP архивом и не загружен."));
    }
};

QTEST_APPLESS_MAIN(UnitTest)
#include "UnitTest.moc"
