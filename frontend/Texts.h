/*
 * Keeps the window's wording as null-terminated UTF-16 arrays, inline so that every source
 * including the header shares one definition. Some texts are whole sentences, some are halves that
 * carry their own spaces and punctuation for a name put beside them, and some hold numbered
 * markers for values. Spaces at the ends, line breaks and markers are therefore part of how a text
 * works and must survive a rewording.
 */
#pragma once
// The texts only the window shows or writes; those it shares with the command line are in app/Texts.h, the
// captions and hints of the controls in KPT.ui.

namespace landex::frontend {

inline constexpr char16_t ImportFailedText[] = u"Данные файлы не были загружены: ";
inline constexpr char16_t ImportDoneText[] = u"Операция выполенна успешно.";
// Starts with a space because a name goes before it: "a.zip добавлен: заменена прежняя копия."
inline constexpr char16_t ImportReplacedText[] = u" добавлен: заменена прежняя копия.";
// The two halves enclose a file name: "Файл a.zip не является ZIP архивом и не загружен."
inline constexpr char16_t NotAnArchivePrefix[] = u"Файл ";
inline constexpr char16_t NotAnArchiveSuffix[] = u" не является ZIP архивом и не загружен.";
inline constexpr char16_t ImportStartingText[] = u"Подготовка…";
// One answer covers both stopping the work and closing the window. The text also promises that
// finished work is kept, so it holds only while a cancelled run leaves its completed steps in
// place.
inline constexpr char16_t CloseDuringRunText[] =
    u"Идёт работа с базой. Прервать её и закрыть окно? Уже сделанное сохранится.";
// With 12 and D:\out this reads "Выгружено файлов: 12 в папку D:\out". The numbers tell the
// markers apart, so a rewording must keep %1 for the count and %2 for the folder.
inline constexpr char16_t ExportDoneFilesText[] = u"Выгружено файлов: %1 в папку %2";

inline constexpr char16_t ExportDoneText[] = u"Операция выполенна успешно";
inline constexpr char16_t ExportFolderButtonText[] = u"Выгрузить в текущую";
inline constexpr char16_t ExportFolderTitleText[] = u"Выберите папку для выгрузки";

inline constexpr char16_t ContentSearchText[] = u"Поиск по содержанию";
inline constexpr char16_t ContentSearchHintText[] =
    u"Слова адреса, правообладатель, категория или кадастровый номер: документы, где они упомянуты";
inline constexpr char16_t ContentSearchButtonText[] = u"Найти";
// Where the words are looked for.
inline constexpr char16_t ContentFieldAnyText[] = u"везде";
// These choices complete a phrase about where to search, hence the small letter and the
// preposition.
inline constexpr char16_t ContentFieldAddressText[] = u"в адресе";
inline constexpr char16_t ContentFieldHolderText[] = u"в правообладателях";
inline constexpr char16_t ContentFieldUseText[] = u"в виде использования";
inline constexpr char16_t ContentFieldCategoryText[] = u"в категории";
inline constexpr char16_t ContentFieldNumberText[] = u"в номерах";
inline constexpr char16_t ContentIndexingText[] = u"Чтение базы в индекс содержания…";

// The columns of the browse and search lists.
inline constexpr char16_t RowNameTitleText[] = u"Имя";
inline constexpr char16_t RowKindTitleText[] = u"Вид";
inline constexpr char16_t RowDateTitleText[] = u"Дата";
// One column serves two kinds of value, so the title names both.
inline constexpr char16_t RowPlaceTitleText[] = u"Адрес или квартал";
inline constexpr char16_t RowAreaTitleText[] = u"Площадь";
inline constexpr char16_t RowVerdictTitleText[] = u"Подпись";

inline constexpr char16_t VerifyActionText[] = u"Проверить подпись";
// A folder of the chosen rows that could not be read (no permission, removed meanwhile).
inline constexpr char16_t FolderPassedOverText[] = u"Папку не удалось прочитать, она пропущена: %1";
inline constexpr char16_t VerifyNoDocumentText[] =
    u"Подпись проверяется у документов: отметьте строки файлов .xml или папок с документами.";
// The ellipsis marks a command that asks for something more first; the title of the window it
// leads to drops it, as with SettingsButtonText and SettingsTitleText.
inline constexpr char16_t GisActionText[] = u"Выгрузить в ГИС…";
inline constexpr char16_t GisNoDocumentText[] =
    u"В ГИС выгружаются документы: отметьте строки файлов .xml или папок с документами.";
inline constexpr char16_t GisSaveTitleText[] = u"Выгрузить в ГИС";
// %v and %m are QProgressBar's own format markers, which the bar replaces with its value and its
// total steps: at 3 of 10 it shows "Выгрузка в ГИС: 3 из 10". Numbered markers would not be filled
// by the bar.
inline constexpr char16_t GisProgressText[] = u"Выгрузка в ГИС: %v из %m";
inline constexpr char16_t GisDoneText[] = u"Выгрузка в ГИС записана в файл %1";
inline constexpr char16_t CardNotDocumentText[] = u"Карточка составляется для документа: выберите строку файла .xml.";
inline constexpr char16_t CardTitlePrefix[] = u"Карточка — ";
inline constexpr char16_t CardMakingText[] = u"Составляется карточка…";
inline constexpr char16_t CardFailedText[] = u"Карточка не составлена.";
inline constexpr char16_t CardPrintText[] = u"Печать";
inline constexpr char16_t CardSavePdfText[] = u"Сохранить PDF";
inline constexpr char16_t CardCloseText[] = u"Закрыть";
inline constexpr char16_t CardPdfFailedText[] = u"Не удалось записать PDF: ";

inline constexpr char16_t RegisterActionText[] = u"Реестр…";
inline constexpr char16_t RegisterPerRightText[] = u"Реестр: строка на каждое право";
inline constexpr char16_t RegisterNoPersonsText[] = u"Реестр: без имён физических лиц";
// Unlike GisProgressText, these markers are not ones a progress bar fills by itself: the text has
// to be completed before it is shown.
inline constexpr char16_t RegisterProgressText[] = u"Составляется реестр: %1 из %2 — %3";

inline constexpr char16_t HistoryActionText[] = u"История";
inline constexpr char16_t HistoryTitlePrefix[] = u"История — ";
inline constexpr char16_t HistoryReadingText[] = u"Читаются документы объекта…";
inline constexpr char16_t HistoryNoneText[] = u"Ни один документ базы не описывает этот объект.";
// Names two ways to compare: one chosen document against the one before it, or two chosen
// documents against each other.
inline constexpr char16_t HistoryChooseText[] =
    u"Выберите документ, чтобы увидеть, что изменилось с предыдущего, или два документа, чтобы сравнить их.";
// The first document has no earlier one to be compared with, which is a different answer from
// HistoryNoChangeText, where a comparison found nothing.
inline constexpr char16_t HistoryFirstText[] = u"Это первый документ объекта в базе.";
inline constexpr char16_t HistoryComparedText[] = u"%1  →  %2";
inline constexpr char16_t HistoryNoChangeText[] = u"Изменений нет.";

inline constexpr char16_t NothingFoundText[] = u"Поиск не дал результатов!";
// What an empty result list says in itself.
inline constexpr char16_t NothingFoundRowsText[] = u"Ничего не найдено";
// The line break puts the folder's path, added at the end, on a line with its label. The page is
// quoted by its caption, so a renamed page needs this text and MissingBaseHint changed too.
inline constexpr char16_t EmptyBasePrefix[] =
    u"База пуста. Загрузите ZIP архивы на странице «Загрузка данных».\nПапка базы: ";
inline constexpr char16_t MissingBaseText[] = u"Папка базы не найдена: ";
// After the missing folder: where a first start goes next.
inline constexpr char16_t MissingBaseHint[] =
    u"\nЗагрузите ZIP архивы на странице «Загрузка данных» или выберите папку кнопкой «Папка базы…».";

// With the suffix it encloses the path: "Папка базы: D:\base (папка не существует)"; for a folder
// that exists the prefix and the path are enough.
inline constexpr char16_t BaseFolderPrefix[] = u"Папка базы: ";
inline constexpr char16_t BaseFolderMissingSuffix[] = u" (папка не существует)";

inline constexpr char16_t SettingsButtonText[] = u"Настройки…";
inline constexpr char16_t SettingsTitleText[] = u"Настройки";
inline constexpr char16_t SettingsBaseFolderText[] = u"Папка базы:";
inline constexpr char16_t SettingsChooseText[] = u"Выбрать…";
// Too long for one line of the dialog, which turns on word wrap for this label.
inline constexpr char16_t SettingsRootsText[] =
    u"Корневые сертификаты, которым доверяет проверка подписи (файлы сертификатов или папки с ними):";
inline constexpr char16_t SettingsAddRootFilesText[] = u"Добавить файлы…";
inline constexpr char16_t SettingsAddRootFolderText[] = u"Добавить папку…";
inline constexpr char16_t SettingsRemoveRootText[] = u"Убрать";
// The part in brackets is read by QFileDialog as name patterns separated by spaces, so the words
// may change but the brackets and patterns must keep their form.
inline constexpr char16_t SettingsCertificateFilesText[] = u"Сертификаты (*.pem *.cer *.crt *.der)";
inline constexpr char16_t SettingsAllFilesText[] = u"Все файлы (*)";
inline constexpr char16_t SettingsStaleText[] = u"Документ пора заказать заново, когда он старше, дней:";

// The suffix opens with the full stop that ends the first sentence, so the library's name goes
// between the halves without punctuation of its own.
inline constexpr char16_t NoLibraryPrefix[] = u"Не удалось загрузить библиотеку ";
inline constexpr char16_t NoLibrarySuffix[] = u". Работа с базой недоступна.";
inline constexpr char16_t NoEngineText[] = u"Библиотека базы не загружена.";

inline constexpr char16_t DeveloperPrefix[] = u"Разработчик: ";
inline constexpr char16_t ContactPrefix[] = u"e-mail: ";

} // namespace landex::frontend
