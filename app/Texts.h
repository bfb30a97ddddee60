#pragma once
// The texts both programs show: the import's lines and summary, the reasons of a failed archive in plain
// words, the export's and the report's texts. The window's own texts live in frontend/Texts.h.

namespace landex::app {

inline constexpr char16_t ArchiveText[] = u"Архив ";
inline constexpr char16_t ArchiveAddedText[] = u" добавлен.";
inline constexpr char16_t ArchiveFailedText[] = u" ОШИБКА!";
inline constexpr char16_t SummaryAddedText[] = u"Добавлено архивов: ";
inline constexpr char16_t SummaryFailedText[] = u", не загружено: ";
inline constexpr char16_t SummaryCancelledText[] = u" Импорт прерван, не обработано архивов: ";

// Why an archive gave no document, in the words of a user rather than of the engine.
inline constexpr char16_t NoDocumentText[] = u"В архиве не найдено ни одного документа.";
inline constexpr char16_t UnknownKindText[] =
    u"Документ не распознан: это не кадастровая выписка, не кадастровый план территории и не кадастровый "
    u"паспорт, или в нём не найден его кадастровый номер.";
inline constexpr char16_t DamagedDocumentText[] = u"Документ повреждён или не является XML: ";
inline constexpr char16_t NotAnArchiveText[] = u"Файл не является ZIP-архивом или повреждён.";
inline constexpr char16_t TooDeepText[] = u"Архивы вложены друг в друга слишком глубоко (больше %1 уровней).";
inline constexpr char16_t StoreFailedText[] = u"Документ не удалось записать в базу: ";

inline constexpr char16_t ExportNoKindText[] = u"Необходимо выбрать тип файлов для выгрузки.";
inline constexpr char16_t ExportNoRowText[] = u"Не отмечено ни одной строки для выгрузки.";
inline constexpr char16_t ExportCancelledText[] = u"Выгрузка прервана.";
inline constexpr char16_t ExportSummaryText[] = u"Выгружено записей: ";
inline constexpr char16_t ExportSummaryFailedText[] = u", с ошибкой: ";
inline constexpr char16_t StaleListText[] =
    u"Строки списка больше не совпадают с содержимым базы. Обновите список и выберите строки заново.";

// The entries of a list that found nothing: those not in the base, and those that are no cadastral number.
inline constexpr char16_t MissingPrefixText[] = u"Нет в базе: ";
inline constexpr char16_t NotANumberPrefixText[] = u"Не является кадастровым номером: ";
inline constexpr char16_t ExportSummaryMissingText[] = u", нет в базе: ";

// What an import did with each document of an added archive.
inline constexpr char16_t FiledOnText[] = u" от ";
inline constexpr char16_t FiledReplacedText[] = u", заменена прежняя копия";
inline constexpr char16_t FiledBesideText[] = u", сохранён рядом с другим документом того же номера и даты";

// Documents whose signature does not hold, after an import, a check or before an export.
inline constexpr char16_t FailingSignaturesText[] = u"Подпись не верна у документов: %1.";
inline constexpr char16_t ExportFailingSignaturesText[] =
    u"Подпись не верна у документов, выбранных для выгрузки:\n%1Выгрузить их всё равно?";
inline constexpr char16_t ExportedFailingSignatureText[] = u"выгружен, хотя подпись не верна: ";

// Until trusted roots are set, what the card and the check say of a chain they cannot confirm.
inline constexpr char16_t NoRootsText[] =
    u"Корневые сертификаты не заданы: укажите файлы или папки с ними в окне «Настройки…» программы LandexView "
    u"или через «;» в ключе CACertificates файла Landex.ini (landex config показывает, где он).";
// A root's path the key cannot hold: its paths are parted by ';'.
inline constexpr char16_t RootSeparatorText[] =
    u"Путь «%1» содержит «;», которой в настройке разделяются пути: переименуйте файл или папку.";

// The kinds of document in a person's description line.
inline constexpr char16_t KindExtractText[] = u"выписка";
inline constexpr char16_t KindPlanText[] = u"кадастровый план территории";
inline constexpr char16_t KindPassportText[] = u"кадастровый паспорт";
inline constexpr char16_t KindRightsText[] = u"выписка о правах";

// A document whose card cannot be made: its path in quotes and the parser's messages follow.
inline constexpr char16_t CardUnreadableText[] = u"Не удалось прочитать документ ";

// A folder row of the browse page: its information line says what it is.
inline constexpr char16_t FolderRowText[] = u"%1 — это папка, а не документ";

} // namespace landex::app
