// The window's widget-free rules, each alone.
#include "frontend/ErrorBox.h"
#include "frontend/ExportKinds.h"
#include "frontend/Import.h"
#include "frontend/ResultList.h"
#include "frontend/Rows.h"
#include "frontend/Texts.h"
#include "platform/Exception.h"

#include <QTest>

#include <map>
#include <stdexcept>

namespace {

// Scripted engine for the result-list rules: each search yields the list the script holds for its text.
class TScriptedEngine final : public IDataBase
{
public:
    platform::HResult QueryInterface(const platform::Guid&, void**) override { return platform::E_NOINTERFACE; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    platform::WideString GetTempDirecroty() override { return {}; }
    platform::WideString GetDirectory() override { return {}; }
    TStringDynArray GetFinedItems() override { return Items; }
    TItemKinds GetKind() override { return {}; }
    void SetDestDirectory(const platform::WideString&) override {}
    platform::WideString GetDestDirectory() override { return {}; }
    std::u16string ShowInformation(const std::u16string&) override { return {}; }
    void AddKind(TItemKind) override {}
    void FindbyNumList(const std::u16string& CadNums) override { Search(u"number " + CadNums); }
    void FindByMaskList(const std::u16string& aMaskList) override { Search(u"mask " + aMaskList); }
    bool LoadZip(const std::u16string&, std::u16string*) override { return false; }
    void UpLoad(bool) override {}
    void UpLoad(int32_t, bool) override {}
    void UpLoadMask(int32_t, bool) override {}

    void Search(const std::u16string& what)
    {
        Searches.push_back(what);
        Items = Results[what];
    }

    std::map<std::u16string, TStringDynArray> Results;
    std::vector<std::u16string> Searches;
    TStringDynArray Items;
};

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

    void messagesOfEngineAndOtherExceptions()
    {
        QCOMPARE(MessageOf(platform::Exception(u"Не удалось")), QStringLiteral("Не удалось"));
        QCOMPARE(MessageOf(std::runtime_error("plain")), QStringLiteral("plain"));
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
        QCOMPARE(ImportFailureReason(u"line one\nline two\n"), QStringLiteral("line one\nline two"));
        QCOMPARE(ImportFailureReason(u""), QString::fromUtf16(ImportNothingFoundText));
    }

    void onlyLocalZipFilesAreTakenFromADrop()
    {
        const QList<QUrl> urls{QUrl::fromLocalFile("/in/a.zip"), QUrl::fromLocalFile("/in/notes.txt"),
                               QUrl("https://example.org/b.zip"), QUrl::fromLocalFile("/in/C.ZIP")};
        QCOMPARE(ZipFilesOf(urls), QStringList({"/in/a.zip", "/in/C.ZIP"}));
    }

    void kindsAreResetOnlyWhenTheEngineHoldsOneNoLongerWanted_data()
    {
        QTest::addColumn<bool>("heldXml");
        QTest::addColumn<bool>("heldZip");
        QTest::addColumn<bool>("wantXml");
        QTest::addColumn<bool>("wantZip");
        QTest::addColumn<bool>("reset");
        QTest::newRow("nothing held") << false << false << true << false << false;
        QTest::newRow("same") << true << false << true << false << false;
        QTest::newRow("more wanted") << true << false << true << true << false;
        QTest::newRow("zip dropped") << true << true << true << false << true;
        QTest::newRow("all dropped") << true << false << false << false << true;
        QTest::newRow("swapped") << false << true << true << false << true;
    }
    void kindsAreResetOnlyWhenTheEngineHoldsOneNoLongerWanted()
    {
        QFETCH(bool, heldXml);
        QFETCH(bool, heldZip);
        QFETCH(bool, wantXml);
        QFETCH(bool, wantZip);
        QFETCH(bool, reset);
        QCOMPARE(HoldsUnwantedKind(KindsOf(heldXml, heldZip), KindsOf(wantXml, wantZip)), reset);
    }

    void theEngineListIsLeftAloneWhenItIsTheRowsOwn()
    {
        TScriptedEngine engine;
        engine.Items = {u"/b/36"};
        QVERIFY(EnsureEngineList(engine, {TSearchKind::Number, u"", {u"/b/36"}}));
        QVERIFY(engine.Searches.empty());
    }

    void theRowsOwnSearchRunsAgainWhenAnotherReplacedTheList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("inStep");
        QTest::newRow("number, same base") << int(TSearchKind::Number) << "number 36 20" << true;
        QTest::newRow("mask, same base") << int(TSearchKind::Mask) << "mask 36 20" << true;
        QTest::newRow("number, base changed") << int(TSearchKind::Number) << "number 36 20" << false;
    }
    void theRowsOwnSearchRunsAgainWhenAnotherReplacedTheList()
    {
        QFETCH(int, kind);
        QFETCH(QString, search);
        QFETCH(bool, inStep);
        TScriptedEngine engine;
        const TStringDynArray rows{u"/b/36/36 20/a.xml", u"/b/36/36 20/b.xml"};
        engine.Results[search.toStdU16String()] = inStep ? rows : TStringDynArray{rows.front()};
        engine.Items = {u"/b/other.xml"};
        QCOMPARE(EnsureEngineList(engine, {TSearchKind(kind), u"36 20", rows}), inStep);
        QCOMPARE(engine.Searches, std::vector<std::u16string>{search.toStdU16String()});
    }
};

QTEST_APPLESS_MAIN(UnitTest)
#include "UnitTest.moc"
