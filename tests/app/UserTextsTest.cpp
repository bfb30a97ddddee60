// Every fixed text the window and the command line show, held as a literal: a changed letter fails here.
#include "app/Binding.h"
#include "app/Texts.h"
#include "app/content/Texts.h"
#include "app/gis/GisTexts.h"
#include "app/history/Freshness.h"
#include "app/index/IndexTexts.h"
#include "app/signature/SignatureTexts.h"
#include "cli/Texts.h"
#include "engine/DataBase.Intf.h"
#include "frontend/Texts.h"
#include "platform/ErrorCategory.h"

#include <gtest/gtest.h>

#include <string_view>

namespace apptest {
namespace {

// Compares the texts that the program shows with literals written out a second time here. The PIN
// and CATEGORY macros turn each text into a row of name, shown text and literal, and each group of
// rows feeds the one comparison below under its own prefix. The register's column headings are
// compared apart from them, as a whole array, because their order matters too. Whoever changes a
// text on purpose has to change it in both places.
struct PinnedText
{
    // The spelling of the constant in the source, made by the macro. It is there for the failure
    // message only and takes no part in the comparison.
    const char* name;
    // A view owns no characters. The rows are copied when the tests are registered, but the text
    // they point to is not, so it has to live until the tests run. Constants and literals do; a
    // string put together within a row would not.
    std::u16string_view shown;
    // Written out by hand and never taken from the constant, since the comparison would then hold
    // whatever the text says.
    std::u16string_view literal;
};

// Holds no state; it only gives the groups below a common name. Each group needs a prefix of its
// own, and that prefix can be used to run it alone: the first row of the GIS group is
// Gis/UserTexts.AreAsPinned/0. The rows are numbered from zero in their order, so a row put in the
// middle shifts the numbers after it.
class UserTexts : public testing::TestWithParam<PinnedText>
{
};

// Runs once for each row, so a changed text fails by itself and does not keep the others from
// being checked.
TEST_P(UserTexts, AreAsPinned)
{
    // The comparison is exact, with length, blanks, letter case and punctuation. The constant's
    // name is added because the test's own name has only the number of the row.
    EXPECT_EQ(GetParam().shown, GetParam().literal) << GetParam().name;
}

// PIN(app::ArchivedText, u"x") would give PinnedText{"app::ArchivedText", app::ArchivedText,
// u"x"}. The values follow the order of the fields in PinnedText, so the two must change together.
// A long literal may be split over several lines: the pieces stand side by side with no comma
// between them, form a single argument and are joined by the compiler.
#define PIN(constant, literal)                                                                                         \
    PinnedText                                                                                                         \
    {                                                                                                                  \
#constant, constant, literal                                                                                   \
    }

namespace app = landex::app;
namespace frontend = landex::frontend;

// Many of these are fragments to be joined with names and numbers, so their outer blanks and
// commas are part of the text. ArchiveText ends with a blank and ArchiveAddedText begins with one:
// with a.zip between them they read "Архив a.zip добавлен." SummaryFailedText likewise begins with
// a comma because it continues a sentence. Others carry a place such as %1 for a value, and the
// pinned literal also guards that the place is still there.
INSTANTIATE_TEST_SUITE_P(
    Shared, UserTexts,
    testing::Values(
        PIN(app::ArchiveText, u"Архив "), PIN(app::ArchiveAddedText, u" добавлен."),
        PIN(app::ArchiveFailedText, u" ОШИБКА!"), PIN(app::SummaryAddedText, u"Добавлено архивов: "),
        PIN(app::SummaryFailedText, u", не загружено: "),
        PIN(app::SummaryCancelledText, u" Импорт прерван, не обработано архивов: "),
        PIN(app::NoDocumentText, u"В архиве не найдено ни одного документа."),
        PIN(app::UnknownKindText, u"Документ не распознан: это не кадастровая выписка, не кадастровый план "
                                  u"территории и не кадастровый паспорт, или в нём не найден его кадастровый номер."),
        PIN(app::DamagedDocumentText, u"Документ повреждён или не является XML: "),
        PIN(app::NotAnArchiveText, u"Файл не является ZIP-архивом или повреждён."),
        PIN(app::TooDeepText, u"Архивы вложены друг в друга слишком глубоко (больше %1 уровней)."),
        PIN(app::StoreFailedText, u"Документ не удалось записать в базу: "),
        PIN(app::ExportNoKindText, u"Необходимо выбрать тип файлов для выгрузки."),
        PIN(app::ExportNoRowText, u"Не отмечено ни одной строки для выгрузки."),
        PIN(app::ExportCancelledText, u"Выгрузка прервана."), PIN(app::ExportSummaryText, u"Выгружено записей: "),
        PIN(app::ExportSummaryFailedText, u", с ошибкой: "), PIN(app::ExportSummaryMissingText, u", нет в базе: "),
        PIN(app::MissingPrefixText, u"Нет в базе: "),
        PIN(app::NotANumberPrefixText, u"Не является кадастровым номером: "), PIN(app::FiledOnText, u" от "),
        PIN(app::FiledReplacedText, u", заменена прежняя копия"),
        PIN(app::FiledBesideText, u", сохранён рядом с другим документом того же номера и даты"),
        PIN(app::FailingSignaturesText, u"Подпись не верна у документов: %1."),
        PIN(app::ExportFailingSignaturesText,
            u"Подпись не верна у документов, выбранных для выгрузки:\n%1Выгрузить их всё равно?"),
        PIN(app::ExportedFailingSignatureText, u"выгружен, хотя подпись не верна: "),
        PIN(app::NoRootsText, u"Корневые сертификаты не заданы: укажите файлы или папки с ними в окне «Настройки…» "
                              u"программы LandexView или через «;» в ключе CACertificates файла Landex.ini (landex "
                              u"config показывает, где он)."),
        PIN(app::RootSeparatorText,
            u"Путь «%1» содержит «;», которой в настройке разделяются пути: переименуйте файл или папку."),
        PIN(app::KindExtractText, u"выписка"), PIN(app::KindPlanText, u"кадастровый план территории"),
        PIN(app::KindPassportText, u"кадастровый паспорт"), PIN(app::KindRightsText, u"выписка о правах"),
        PIN(app::StaleListText,
            u"Строки списка больше не совпадают с содержимым базы. Обновите список и выберите строки заново."),
        PIN(app::FolderRowText, u"%1 — это папка, а не документ"),
        PIN(app::MissingFactoryText, u"Не удалось загрузить функцию из библиотеки."),
        PIN(NotXmlText, u" не является xml!"), PIN(NoInformationText, u"Ошибка при получении сведений.")));

// The import's closing sentence has a full stop and the export's has none; both are held just as
// they are. NoLibraryPrefix and NoLibrarySuffix enclose the name of a library, so the suffix
// begins with the full stop that ends the sentence before it. The dots in the button texts are the
// single character "…", and three separate dots would not compare equal.
INSTANTIATE_TEST_SUITE_P(
    Window, UserTexts,
    testing::Values(PIN(frontend::ImportFailedText, u"Данные файлы не были загружены: "),
                    PIN(frontend::ImportDoneText, u"Операция выполенна успешно."),
                    PIN(frontend::ExportDoneText, u"Операция выполенна успешно"),
                    PIN(frontend::ExportFolderButtonText, u"Выгрузить в текущую"),
                    PIN(frontend::ExportFolderTitleText, u"Выберите папку для выгрузки"),
                    PIN(frontend::NothingFoundText, u"Поиск не дал результатов!"),
                    PIN(frontend::NoLibraryPrefix, u"Не удалось загрузить библиотеку "),
                    PIN(frontend::NoLibrarySuffix, u". Работа с базой недоступна."),
                    PIN(frontend::NoEngineText, u"Библиотека базы не загружена."),
                    PIN(frontend::DeveloperPrefix, u"Разработчик: "), PIN(frontend::ContactPrefix, u"e-mail: "),
                    PIN(frontend::FolderPassedOverText, u"Папку не удалось прочитать, она пропущена: %1"),
                    PIN(frontend::SettingsButtonText, u"Настройки…"), PIN(frontend::SettingsTitleText, u"Настройки"),
                    PIN(frontend::SettingsBaseFolderText, u"Папка базы:"),
                    PIN(frontend::SettingsChooseText, u"Выбрать…"),
                    PIN(frontend::SettingsRootsText, u"Корневые сертификаты, которым доверяет проверка подписи "
                                                     u"(файлы сертификатов или папки с ними):"),
                    PIN(frontend::SettingsAddRootFilesText, u"Добавить файлы…"),
                    PIN(frontend::SettingsAddRootFolderText, u"Добавить папку…"),
                    PIN(frontend::SettingsRemoveRootText, u"Убрать"),
                    PIN(frontend::SettingsCertificateFilesText, u"Сертификаты (*.pem *.cer *.crt *.der)"),
                    PIN(frontend::SettingsAllFilesText, u"Все файлы (*)"),
                    PIN(frontend::SettingsStaleText, u"Документ пора заказать заново, когда он старше, дней:")));

// The search page's content search and where its words are looked for.
INSTANTIATE_TEST_SUITE_P(ContentSearch, UserTexts,
                         testing::Values(PIN(frontend::ContentSearchButtonText, u"Найти"),
                                         PIN(frontend::ContentFieldAnyText, u"везде"),
                                         PIN(frontend::ContentFieldAddressText, u"в адресе"),
                                         PIN(frontend::ContentFieldHolderText, u"в правообладателях"),
                                         PIN(frontend::ContentFieldUseText, u"в виде использования"),
                                         PIN(frontend::ContentFieldCategoryText, u"в категории"),
                                         PIN(frontend::ContentFieldNumberText, u"в номерах")));

// The six labels of the configuration listing are filled with blanks to the same width of 17
// characters, so that the values after them line up: "Папка программы:" has 16 and needs one
// blank, "База:" has five and needs twelve. A longer label means filling all the others again. The
// words for present and absent begin with a blank because they follow a value.
INSTANTIATE_TEST_SUITE_P(CommandLine, UserTexts,
                         testing::Values(PIN(cli::ErrorPrefix, u"landex: "), PIN(cli::ExportedText, u"Выгружено: "),
                                         PIN(cli::ConfigProgramFolderText, u"Папка программы: "),
                                         PIN(cli::ConfigLibraryText, u"Библиотека:      "),
                                         PIN(cli::ConfigIniText, u"Файл настроек:   "),
                                         PIN(cli::ConfigBaseText, u"База:            "),
                                         PIN(cli::ConfigStylesheetText, u"Таблица стилей:  "),
                                         PIN(cli::ConfigTempText, u"Временная папка: "),
                                         PIN(cli::ExistsText, u" (есть)"), PIN(cli::MissingText, u" (нет)")));

// What the signature check adds when a signature has no signing time, and for its CA files.
INSTANTIATE_TEST_SUITE_P(Signature, UserTexts,
                         testing::Values(PIN(landex::signature::ExpiredNowText, u"срок действия сертификата истёк"),
                                         PIN(landex::signature::NotYetValidNowText, u"сертификат ещё не действует"),
                                         PIN(landex::signature::SigningTimeUnknownText,
                                             u"время подписания неизвестно, сертификат проверен на текущий момент"),
                                         PIN(landex::signature::CaSkippedText, u"пропущен файл сертификатов "),
                                         PIN(landex::signature::CaTooLargeText, u"файл больше допустимого размера")));

// The content reading's reasons and the register's words, columns and summary.
namespace content = landex::app::content;
// Some words here resemble those of other groups but are constants of their own: content::PlanText
// begins with a capital letter while app::KindPlanText does not, and content::DatedText has the
// same letters as app::FiledOnText. Changing one leaves the other as it was, so each has its row.
// In the summary %1 is the file, %2 the number of documents and %3 the number of rows, and a
// literal with two of them exchanged would fail. The sentence on cut cells names the length limit
// of an XLSX cell.
INSTANTIATE_TEST_SUITE_P(
    Register, UserTexts,
    testing::Values(PIN(content::ContentUnreadableText, u"Не удалось прочитать документ "),
                    PIN(content::ContentUnknownKindText, u"Документ этого вида не читается: "),
                    PIN(content::ContentNoObjectText, u"В документе не найдено ни одного объекта."),
                    PIN(content::ParcelText, u"Земельный участок"), PIN(content::BuildingText, u"Здание"),
                    PIN(content::ConstructionText, u"Сооружение"),
                    PIN(content::UnfinishedText, u"Объект незавершённого строительства"),
                    PIN(content::RoomText, u"Помещение"), PIN(content::SingleUseText, u"Единое землепользование"),
                    PIN(content::PartText, u"Часть объекта"), PIN(content::ZoneText, u"Зона или территория"),
                    PIN(content::BlockText, u"Кадастровый квартал"), PIN(content::BoundaryText, u"Граница"),
                    PIN(content::OtherObjectText, u"Иной объект"),
                    PIN(content::ExtractText, u"Выписка об объекте недвижимости"),
                    PIN(content::PlanText, u"Кадастровый план территории"),
                    PIN(content::PassportText, u"Кадастровый паспорт"),
                    PIN(content::RightsExtractText, u"Выписка из ЕГРП"),
                    PIN(content::PrivatePersonText, u"физическое лицо"), PIN(content::NumberSignText, u"№ "),
                    PIN(content::DatedText, u" от "), PIN(content::InFavourOfText, u"в пользу "),
                    PIN(content::RegisterNoDocumentText, u"Не выбрано ни одного документа для реестра."),
                    PIN(content::RegisterCancelledText, u"Составление реестра прервано, файл не записан."),
                    PIN(content::RegisterSummaryText, u"Реестр записан: %1, документов: %2, строк: %3."),
                    PIN(content::RegisterUnreadableSummaryText, u" Не прочитано документов: %1."),
                    PIN(content::RegisterCutCellsText,
                        u"Тексты длиннее 32 767 знаков не помещаются в ячейку XLSX и обрезаны, конец отмечен «…» "
                        u"(в реестре CSV они полные). Обрезано ячеек: %1 — %2."),
                    PIN(content::RegisterWriteFailedText, u"Не удалось записать реестр ")));

// The headings stand in an array, and a heading's index is its column. Rows of single texts would
// not notice two headings that had changed places, so this test compares position by position.
TEST(RegisterColumns, AreInTheirOrder)
{
    // Holds 25 headings from left to right. A new column has to be added here at the same place as
    // in RegisterColumnTexts; at another place, every heading between the two positions fails.
    const std::u16string_view expected[] = {u"Кадастровый номер",
                                            u"Вид объекта",
                                            u"Статус",
                                            u"Адрес",
                                            u"Регион",
                                            u"Район",
                                            u"Площадь",
                                            u"Единица измерения",
                                            u"Категория земель",
                                            u"Разрешённое использование",
                                            u"Кадастровая стоимость",
                                            u"Дата определения стоимости",
                                            u"Вид права",
                                            u"Правообладатели",
                                            u"Номер регистрации права",
                                            u"Дата регистрации права",
                                            u"Ограничения и обременения",
                                            u"Земельный участок",
                                            u"Объекты в составе",
                                            u"Вид документа",
                                            u"Дата документа",
                                            u"Номер документа",
                                            u"Подпись",
                                            u"Путь к документу",
                                            u"Примечание"};
    // Stops the test when the lengths differ, because the loop goes by the length of the expected
    // list: a shorter array would be read past its end, and the additional headings of a longer
    // one would go unchecked.
    ASSERT_EQ(std::size(content::RegisterColumnTexts), std::size(expected));
    // Each difference is reported with its index, counted from zero, and the loop goes on. If the
    // status and the address changed places, the indexes 2 and 3 would both be reported.
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(content::RegisterColumnTexts[i], expected[i]) << i;
}
// A document's kind in words, in the lists' column and in landex grep --json.
INSTANTIATE_TEST_SUITE_P(ContentIndex, UserTexts,
                         testing::Values(PIN(app::index::ExtractKindText, u"Кадастровая выписка"),
                                         PIN(app::index::PlanKindText, u"Кадастровый план территории"),
                                         PIN(app::index::PassportKindText, u"Кадастровый паспорт"),
                                         PIN(app::index::RightsExtractKindText, u"Выписка из ЕГРП"),
                                         PIN(app::index::OtherKindText, u"Документ")));

// The GIS export and the card's contour sketch.
INSTANTIATE_TEST_SUITE_P(
    Gis, UserTexts,
    testing::Values(
        PIN(app::gis::FewPointsText, u"контур %1, кольцо %2: меньше трёх точек"),
        PIN(app::gis::FewLinePointsText, u"контур %1, линия %2: меньше двух точек"),
        PIN(app::gis::SelfCrossingText, u"контур %1, кольцо %2 пересекает само себя"),
        PIN(app::gis::HoleCrossingText, u"контур %1, кольцо %2: дырка выходит за внешнюю границу"),
        PIN(app::gis::NoGeometryText, u"нет координат"),
        PIN(app::gis::NoObjectText, u"в документе не найдено объектов"),
        PIN(app::gis::UnreadableText, u"документ не прочитан: "),
        PIN(app::gis::NotProjectedText, u"система координат «%1» не описана в таблице, пересчёт невозможен"),
        PIN(app::gis::NoSystemText, u"система координат не указана, пересчёт невозможен"),
        PIN(app::gis::NotWrittenText, u"не записан: "),
        PIN(app::gis::UnknownSystemText,
            u"Система координат «%1» не описана в таблице %2: слои записаны без системы координат. Добавьте в "
            u"таблицу строку «%1 = определение» (WKT2, строка PROJ или код EPSG)."),
        PIN(app::gis::NoTableText, u"(таблица не задана: параметр CoordinateSystems)"),
        PIN(app::gis::SummaryLayerText, u"Слой %1: объектов %2"), PIN(app::gis::SummarySkippedText, u"Пропущено: %1"),
        PIN(app::gis::SummaryCancelledText, u"Выгрузка в ГИС прервана."),
        PIN(app::gis::CrsLineText, u"%1, строка %2: ожидается «имя = определение»"),
        PIN(app::gis::CrsTwiceText, u"%1, строка %2: система «%3» уже описана выше"),
        PIN(app::gis::CrsUnreadableText, u"Таблица систем координат не читается: %1"),
        PIN(app::gis::CrsDefinitionText, u"%1, строка %2: определение системы «%3» не понято: %4"),
        PIN(app::gis::TargetCrsText, u"Система координат «%1» для пересчёта не понята: %2"),
        PIN(app::gis::SketchHeadingText, u"Схема расположения и координаты: %1"),
        PIN(app::gis::PlanSketchHeadingText, u"Схема кадастрового квартала %1"),
        PIN(app::gis::SketchPointText, u"Номер точки"), PIN(app::gis::SketchXText, u"X, м"),
        PIN(app::gis::SketchYText, u"Y, м"), PIN(app::gis::SketchAccuracyText, u"Погрешность, м"),
        PIN(app::gis::SketchContourText, u"Контур %1"), PIN(app::gis::SketchInnerRingText, u"Внутренний контур %1"),
        PIN(app::gis::SketchLineText, u"Линия %1"), PIN(app::gis::SketchNorthText, u"С"),
        PIN(app::gis::SketchMetresText, u"%1 м"),
        PIN(app::gis::SketchTooLargeText, u"Схема не построена: в документе больше %1 точек."),
        PIN(app::gis::PersonText, u"физическое лицо"), PIN(frontend::GisActionText, u"Выгрузить в ГИС…"),
        PIN(frontend::GisNoDocumentText,
            u"В ГИС выгружаются документы: отметьте строки файлов .xml или папок с документами."),
        PIN(frontend::GisSaveTitleText, u"Выгрузить в ГИС"),
        PIN(frontend::GisProgressText, u"Выгрузка в ГИС: %v из %m"),
        PIN(frontend::GisDoneText, u"Выгрузка в ГИС записана в файл %1")));

// The engine's import log, which callers of LoadZip read.
INSTANTIATE_TEST_SUITE_P(
    History, UserTexts,
    testing::Values(PIN(app::history::NewerDocumentText, u"Есть более новый документ этого объекта от %1."),
                    PIN(app::history::PastAgeText, u"Документу %1 дн.: он старше %2 дн., пора заказать новый."),
                    PIN(frontend::HistoryActionText, u"История"), PIN(frontend::HistoryTitlePrefix, u"История — "),
                    PIN(frontend::HistoryReadingText, u"Читаются документы объекта…"),
                    PIN(frontend::HistoryNoneText, u"Ни один документ базы не описывает этот объект."),
                    PIN(frontend::HistoryChooseText, u"Выберите документ, чтобы увидеть, что изменилось с "
                                                     u"предыдущего, или два документа, чтобы сравнить их."),
                    PIN(frontend::HistoryFirstText, u"Это первый документ объекта в базе."),
                    PIN(frontend::HistoryComparedText, u"%1  →  %2"),
                    PIN(frontend::HistoryNoChangeText, u"Изменений нет.")));
// In each of these %1 is the archive; %2 is the stored document, or the reason in
// ImportFailedText. The wording is more than display: the nested import test counts stored
// documents by finding "документ сохранён как" in the log of LoadZip, so a change to
// ImportStoredText has to be made there as well. The text for a document kept beside another has
// further words between "сохранён" and "как", which keeps the two apart in such a search.
INSTANTIATE_TEST_SUITE_P(
    EngineLog, UserTexts,
    testing::Values(PIN(ImportStoredText, u"Архив \"%1\": документ сохранён как \"%2\""),
                    PIN(ImportReplacedText, u"Архив \"%1\": документ заменил прежнюю копию \"%2\""),
                    PIN(ImportStoredBesideText,
                        u"Архив \"%1\": документ сохранён рядом с другим документом того же номера и даты как \"%2\""),
                    PIN(ImportFailedText, u"Архив \"%1\": %2")));

#undef PIN

// What a failure's category says to a user, in a reason of the import.
#define CATEGORY(category, literal)                                                                                    \
    PinnedText                                                                                                         \
    {                                                                                                                  \
#category, platform::CategorySentence(platform::ErrorCategory::category, platform::Language::Russian), literal \
    }

// Only the bare name of a category is given; the macro uses it both as the name in the failure
// message and to ask for the sentence, always in Russian. The sentences have a small first letter
// and no full stop, so they can follow a text that ends with a colon, such as StoreFailedText. A
// category is checked only if it has a row here, so a new one needs its own.
INSTANTIATE_TEST_SUITE_P(ErrorCategories, UserTexts,
                         testing::Values(CATEGORY(NotFound, u"файл или папка не найдены"),
                                         CATEGORY(AlreadyExists, u"файл с таким именем уже есть"),
                                         CATEGORY(NoSpace, u"на диске нет места"),
                                         CATEGORY(AccessDenied, u"нет доступа"),
                                         CATEGORY(ReadOnly, u"диск доступен только для чтения"),
                                         CATEGORY(InputOutput, u"ошибка ввода-вывода на диске"),
                                         CATEGORY(LinkInBase, u"папка базы оказалась ссылкой или была подменена")));

#undef CATEGORY

} // namespace
} // namespace apptest
