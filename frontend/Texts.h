#pragma once
// Every text the window's code shows or writes; the captions and hints of the controls live in KPT.ui.

inline constexpr char16_t ImportAddedPrefix[] = u"Архив ";
inline constexpr char16_t ImportAddedSuffix[] = u" добавлен.";
inline constexpr char16_t ImportFailedSuffix[] = u" ОШИБКА!";
inline constexpr char16_t ImportFailedText[] = u"Данные файлы не были загружены: ";
inline constexpr char16_t ImportDoneText[] = u"Операция выполенна успешно.";
// The reason shown for an archive that the engine refused without a line of its own.
inline constexpr char16_t ImportNothingFoundText[] = u"В архиве не найдено ни одного документа.";

inline constexpr char16_t ExportNoKindText[] = u"Необходимо выбрать тип файлов для выгрузки.";
inline constexpr char16_t ExportDoneText[] = u"Операция выполенна успешно";
inline constexpr char16_t ExportFolderButtonText[] = u"Выгрузить в текущую";

inline constexpr char16_t NothingFoundText[] = u"Поиск не дал результатов!";
inline constexpr char16_t StaleListText[] =
    u"Строки списка больше не совпадают с содержимым базы. Обновите список и выберите строки заново.";

inline constexpr char16_t NoLibraryPrefix[] = u"Не удалось загрузить библиотеку ";
inline constexpr char16_t NoLibrarySuffix[] = u". Работа с базой недоступна.";
inline constexpr char16_t NoEngineText[] = u"Библиотека базы не загружена.";

inline constexpr char16_t DeveloperPrefix[] = u"Разработчик: ";
inline constexpr char16_t ContactPrefix[] = u"e-mail: ";
