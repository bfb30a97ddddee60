// The window's widget-free rules, each alone.
#include "frontend/ErrorBox.h"
#include "frontend/Import.h"
#include "frontend/Rows.h"
#include "frontend/Texts.h"
#include "platform/Exception.h"

#include <QTest>

#include <stdexcept>

using namespace landex::frontend;

namespace {

} // namespace

class UnitTest : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorBoxAddsAFullStopAfterCharactersCodedAboveIt()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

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

    void maskLinesAreJoinedWithCrLf() { QCOMPARE(JoinedLines("36 1*\n36 20\n"), QStringLiteral("36 1*\r\n36 20\r\n")); }

    void importTexts()
    {
        QCOMPARE(ImportLogLine("/in/a.zip", true), QStringLiteral("Архив a.zip добавлен."));
        QCOMPARE(ImportLogLine("/in/b.ZIP", false), QStringLiteral("Архив b.ZIP ОШИБКА!"));
        QCOMPARE(ImportFailureText({"/in/b.zip", "/in/d.zip"}),
                 QStringLiteral("Данные файлы не были загружены: \r\n/in/b.zip\r\n/in/d.zip\r\n"));
    }

    void onlyLocalZipFilesAreTakenFromADrop()
    {
        const QList<QUrl> urls{QUrl::fromLocalFile("/in/a.zip"), QUrl::fromLocalFile("/in/notes.txt"),
                               QUrl("https://example.org/b.zip"), QUrl::fromLocalFile("/in/C.ZIP")};
        QCOMPARE(ZipFilesOf(urls), QStringList({"/in/a.zip", "/in/C.ZIP"}));
    }
};

QTEST_APPLESS_MAIN(UnitTest)
#include "UnitTest.moc"
