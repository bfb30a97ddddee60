/*
 * Keeps the Russian and English of the user's texts in one constant table and starts each text
 * variable at its Russian. Other code reads the variables directly and need not ask for the
 * language. UseLanguage turns them through the same table, passes the choice on to the signature
 * texts, which are not in it, and keeps it for TextLanguage. A new text needs a declaration in a
 * header, a row in the table and a definition below, all under the same name.
 */
#include "app/Texts.h"

#include "app/content/Texts.h"
#include "app/signature/SignatureTexts.h"
#include "platform/TextForms.h"

namespace landex::app {

namespace {

// A row holds a variable's address, its Russian and its English. The address, not the position,
// ties the row to its variable, both for RussianOf and for UseLanguage. The headers' declarations
// are enough to take the addresses before the definitions. Both languages of a row need the same
// %1, %2 and the same blanks and commas at their ends, since callers fill and join them without
// regard to the language.
constexpr platform::TextForms<const char16_t*> Texts[] = {
    {&ArchiveText, u"Архив ", u"Archive "},
    {&ArchiveAddedText, u" добавлен.", u" added."},
    {&ArchiveFailedText, u" ОШИБКА!", u" FAILED!"},
    {&SummaryAddedText, u"Добавлено архивов: ", u"Archives added: "},
    {&SummaryFailedText, u", не загружено: ", u", not loaded: "},
    {&SummaryCancelledText, u" Импорт прерван, не обработано архивов: ",
     u" Import interrupted, archives not processed: "},
    {&NoDocumentText, u"В архиве не найдено ни одного документа.", u"No document was found in the archive."},
    {&UnknownKindText,
     u"Документ не распознан: это не кадастровая выписка, не кадастровый план территории и не кадастровый "
     u"паспорт, или в нём не найден его кадастровый номер.",
     u"The document is not recognised: it is no cadastral extract, cadastral plan of a territory or "
     u"cadastral passport, or its cadastral number was not found in it."},
    {&DamagedDocumentText, u"Документ повреждён или не является XML: ", u"The document is damaged or is not XML: "},
    {&NotAnArchiveText, u"Файл не является ZIP-архивом или повреждён.",
     u"The file is not a ZIP archive or is damaged."},
    {&TooDeepText, u"Архивы вложены друг в друга слишком глубоко (больше %1 уровней).",
     u"Archives are nested in each other too deeply (more than %1 levels)."},
    {&StoreFailedText, u"Документ не удалось записать в базу: ", u"The document could not be written into the base: "},
    {&ExportNoKindText, u"Необходимо выбрать тип файлов для выгрузки.", u"Choose the kind of files to export."},
    {&ExportNoRowText, u"Не отмечено ни одной строки для выгрузки.", u"No row is marked for export."},
    {&ExportCancelledText, u"Выгрузка прервана.", u"Export interrupted."},
    {&ExportSummaryText, u"Выгружено записей: ", u"Entries exported: "},
    {&ExportSummaryFailedText, u", с ошибкой: ", u", failed: "},
    {&StaleListText, u"Строки списка больше не совпадают с содержимым базы. Обновите список и выберите строки заново.",
     u"The rows of the list no longer match the base. Refresh the list and choose the rows again."},
    {&MissingPrefixText, u"Нет в базе: ", u"Not in the base: "},
    {&NotANumberPrefixText, u"Не является кадастровым номером: ", u"Not a cadastral number: "},
    {&ExportSummaryMissingText, u", нет в базе: ", u", not in the base: "},
    {&FiledOnText, u" от ", u" dated "},
    {&FiledReplacedText, u", заменена прежняя копия", u", the earlier copy replaced"},
    {&FiledBesideText, u", сохранён рядом с другим документом того же номера и даты",
     u", stored beside another document of the same number and date"},
    {&FailingSignaturesText, u"Подпись не верна у документов: %1.",
     u"The signature does not hold for the documents: %1."},
    {&ExportFailingSignaturesText, u"Подпись не верна у документов, выбранных для выгрузки:\n%1Выгрузить их всё равно?",
     u"The signature does not hold for documents chosen for export:\n%1Export them all the same?"},
    {&ExportedFailingSignatureText, u"выгружен, хотя подпись не верна: ",
     u"exported although the signature does not hold: "},
    {&NoRootsText,
     u"Корневые сертификаты не заданы: укажите файлы или папки с ними в окне «Настройки…» программы LandexView "
     u"или через «;» в ключе CACertificates файла Landex.ini (landex config показывает, где он).",
     u"No root certificates are set: name the files or folders holding them in the «Настройки…» window of "
     u"LandexView, or parted by «;» in the key CACertificates of Landex.ini (landex config shows where it is)."},
    {&RootSeparatorText, u"Путь «%1» содержит «;», которой в настройке разделяются пути: переименуйте файл или папку.",
     u"The path «%1» holds «;», which parts the paths of the setting: rename the file or folder."},
    {&KindExtractText, u"выписка", u"extract"},
    {&KindPlanText, u"кадастровый план территории", u"cadastral plan of a territory"},
    {&KindPassportText, u"кадастровый паспорт", u"cadastral passport"},
    {&KindRightsText, u"выписка о правах", u"extract of rights"},
    {&CardUnreadableText, u"Не удалось прочитать документ ", u"Cannot read the document "},
    {&FolderRowText, u"%1 — это папка, а не документ", u"%1 is a folder, not a document"},

    {&content::ContentUnreadableText, u"Не удалось прочитать документ ", u"Cannot read the document "},
    {&content::ContentUnknownKindText, u"Документ этого вида не читается: ", u"A document of this kind is not read: "},
    {&content::ContentNoObjectText, u"В документе не найдено ни одного объекта.",
     u"No object was found in the document."},
    {&content::RegisterNoDocumentText, u"Не выбрано ни одного документа для реестра.",
     u"No document is chosen for the register."},
    {&content::RegisterCancelledText, u"Составление реестра прервано, файл не записан.",
     u"Making the register was interrupted, the file was not written."},
    {&content::RegisterSummaryText, u"Реестр записан: %1, документов: %2, строк: %3.",
     u"Register written: %1, documents: %2, rows: %3."},
    {&content::RegisterUnreadableSummaryText, u" Не прочитано документов: %1.", u" Documents not read: %1."},
    {&content::RegisterCutCellsText,
     u"Тексты длиннее 32 767 знаков не помещаются в ячейку XLSX и обрезаны, конец отмечен «…» (в реестре CSV они "
     u"полные). Обрезано ячеек: %1 — %2.",
     u"Texts longer than 32,767 characters do not fit in an XLSX cell and were cut, the end marked «…» (in a CSV "
     u"register they are whole). Cells cut: %1 — %2."},
    {&content::RegisterWriteFailedText, u"Не удалось записать реестр ", u"Cannot write the register "},
};

// Starts as Russian to match the initial values below, so TextLanguage agrees with the texts even
// in a program that never calls UseLanguage.
platform::Language Chosen = platform::Language::Russian;

} // namespace

// constinit lets no initial value through that must wait for run time, so these hold their Russian
// before any static object's constructor could read them. constexpr would not do: it makes the
// pointer constant, and UseLanguage could not turn it. The name given to RussianOf must be the one
// being defined; another row's address would compile and show the wrong sentence.
constinit const char16_t* ArchiveText = platform::RussianOf(Texts, &ArchiveText);
constinit const char16_t* ArchiveAddedText = platform::RussianOf(Texts, &ArchiveAddedText);
constinit const char16_t* ArchiveFailedText = platform::RussianOf(Texts, &ArchiveFailedText);
// Ends in a blank for a number to follow, and the next text continues from that number: "Archives
// added: 5, not loaded: 1".
constinit const char16_t* SummaryAddedText = platform::RussianOf(Texts, &SummaryAddedText);
constinit const char16_t* SummaryFailedText = platform::RussianOf(Texts, &SummaryFailedText);
constinit const char16_t* SummaryCancelledText = platform::RussianOf(Texts, &SummaryCancelledText);
constinit const char16_t* NoDocumentText = platform::RussianOf(Texts, &NoDocumentText);
constinit const char16_t* UnknownKindText = platform::RussianOf(Texts, &UnknownKindText);
constinit const char16_t* DamagedDocumentText = platform::RussianOf(Texts, &DamagedDocumentText);
constinit const char16_t* NotAnArchiveText = platform::RussianOf(Texts, &NotAnArchiveText);
constinit const char16_t* TooDeepText = platform::RussianOf(Texts, &TooDeepText);
constinit const char16_t* StoreFailedText = platform::RussianOf(Texts, &StoreFailedText);
constinit const char16_t* ExportNoKindText = platform::RussianOf(Texts, &ExportNoKindText);
constinit const char16_t* ExportNoRowText = platform::RussianOf(Texts, &ExportNoRowText);
constinit const char16_t* ExportCancelledText = platform::RussianOf(Texts, &ExportCancelledText);
constinit const char16_t* ExportSummaryText = platform::RussianOf(Texts, &ExportSummaryText);
constinit const char16_t* ExportSummaryFailedText = platform::RussianOf(Texts, &ExportSummaryFailedText);
constinit const char16_t* StaleListText = platform::RussianOf(Texts, &StaleListText);
constinit const char16_t* MissingPrefixText = platform::RussianOf(Texts, &MissingPrefixText);
constinit const char16_t* NotANumberPrefixText = platform::RussianOf(Texts, &NotANumberPrefixText);
constinit const char16_t* ExportSummaryMissingText = platform::RussianOf(Texts, &ExportSummaryMissingText);
constinit const char16_t* FiledOnText = platform::RussianOf(Texts, &FiledOnText);
constinit const char16_t* FiledReplacedText = platform::RussianOf(Texts, &FiledReplacedText);
constinit const char16_t* FiledBesideText = platform::RussianOf(Texts, &FiledBesideText);
// FailingSignaturesSummary puts the count into %1 and adds the blank before the sentence, so the
// text has none.
constinit const char16_t* FailingSignaturesText = platform::RussianOf(Texts, &FailingSignaturesText);
// The question follows %1 directly. The value put there has to end with a line break, as the text
// of FailingSignaturesList does, for the question to stand on its own line.
constinit const char16_t* ExportFailingSignaturesText = platform::RussianOf(Texts, &ExportFailingSignaturesText);
constinit const char16_t* ExportedFailingSignatureText = platform::RussianOf(Texts, &ExportedFailingSignatureText);
// The text spells out the settings key and the ini file's name, so renaming either means changing
// both languages here.
constinit const char16_t* NoRootsText = platform::RussianOf(Texts, &NoRootsText);
// WriteRootEntries puts the offending entry into %1, so the user sees which path to rename.
constinit const char16_t* RootSeparatorText = platform::RussianOf(Texts, &RootSeparatorText);
constinit const char16_t* KindExtractText = platform::RussianOf(Texts, &KindExtractText);
constinit const char16_t* KindPlanText = platform::RussianOf(Texts, &KindPlanText);
constinit const char16_t* KindPassportText = platform::RussianOf(Texts, &KindPassportText);
constinit const char16_t* KindRightsText = platform::RussianOf(Texts, &KindRightsText);
// The words equal those of ContentUnreadableText, but each variable needs its own row, because a
// row holds one address.
constinit const char16_t* CardUnreadableText = platform::RussianOf(Texts, &CardUnreadableText);
constinit const char16_t* FolderRowText = platform::RussianOf(Texts, &FolderRowText);

namespace content {

// These belong to namespace content, so the table has to qualify their names while the definitions
// here do not. Their rows are in the same table, which is why UseLanguage makes no separate call
// for them.
constinit const char16_t* ContentUnreadableText = platform::RussianOf(Texts, &ContentUnreadableText);
constinit const char16_t* ContentUnknownKindText = platform::RussianOf(Texts, &ContentUnknownKindText);
constinit const char16_t* ContentNoObjectText = platform::RussianOf(Texts, &ContentNoObjectText);
constinit const char16_t* RegisterNoDocumentText = platform::RussianOf(Texts, &RegisterNoDocumentText);
constinit const char16_t* RegisterCancelledText = platform::RussianOf(Texts, &RegisterCancelledText);
constinit const char16_t* RegisterSummaryText = platform::RussianOf(Texts, &RegisterSummaryText);
constinit const char16_t* RegisterUnreadableSummaryText = platform::RussianOf(Texts, &RegisterUnreadableSummaryText);
// The cell limit of XLSX is written out in the sentence itself and follows no constant.
constinit const char16_t* RegisterCutCellsText = platform::RussianOf(Texts, &RegisterCutCellsText);
constinit const char16_t* RegisterWriteFailedText = platform::RussianOf(Texts, &RegisterWriteFailedText);

} // namespace content

// The variables are plain pointers changed without a lock, so a thread reading one meanwhile would
// race with the switch. A pointer or string copied earlier keeps the former language.
void UseLanguage(platform::Language language)
{
    Chosen = language;
    platform::UseLanguage(Texts, language);
    // Without this the card's line would mix languages: CardSignatureText would stay Russian
    // beside an English NoRootsText.
    signature::UseLanguage(language);
}

platform::Language TextLanguage()
{
    return Chosen;
}

} // namespace landex::app
