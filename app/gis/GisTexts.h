#pragma once
// The texts of the GIS export and of the card's contour sketch: the notes on geometry, the reasons an object
// is left out, the warnings and the summary.

namespace landex::app::gis {

// geometry_note: what is wrong with a geometry kept as read. %1 the contour's place, %2 the ring's.
inline constexpr char16_t FewPointsText[] = u"контур %1, кольцо %2: меньше трёх точек";
inline constexpr char16_t FewLinePointsText[] = u"контур %1, линия %2: меньше двух точек";
inline constexpr char16_t SelfCrossingText[] = u"контур %1, кольцо %2 пересекает само себя";
inline constexpr char16_t HoleCrossingText[] = u"контур %1, кольцо %2: дырка выходит за внешнюю границу";

// Why an object or a document gives no feature.
inline constexpr char16_t NoGeometryText[] = u"нет координат";
inline constexpr char16_t NoObjectText[] = u"в документе не найдено объектов";
inline constexpr char16_t UnreadableText[] = u"документ не прочитан: ";
inline constexpr char16_t NotProjectedText[] = u"система координат «%1» не описана в таблице, пересчёт невозможен";
inline constexpr char16_t NoSystemText[] = u"система координат не указана, пересчёт невозможен";
inline constexpr char16_t NotWrittenText[] = u"не записан: ";

// The warning about a system the table does not know: %1 its name, %2 the table.
inline constexpr char16_t UnknownSystemText[] =
    u"Система координат «%1» не описана в таблице %2: слои записаны без системы координат. Добавьте в таблицу "
    u"строку «%1 = определение» (WKT2, строка PROJ или код EPSG).";
inline constexpr char16_t NoTableText[] = u"(таблица не задана: параметр CoordinateSystems)";

// A build made without GDAL (the Windows one) has no GIS module: %1 its file.
inline constexpr char16_t NoGisModuleText[] =
    u"Выгрузка в ГИС в этой сборке программы недоступна: она собрана без GDAL (нет модуля %1).";

// The summary: the features per layer, then the left-out count.
inline constexpr char16_t SummaryLayerText[] = u"Слой %1: объектов %2";
inline constexpr char16_t SummarySkippedText[] = u"Пропущено: %1";
inline constexpr char16_t SummaryCancelledText[] = u"Выгрузка в ГИС прервана.";

// A table of coordinate systems that cannot be used: %1 the table, %2 the line.
inline constexpr char16_t CrsLineText[] = u"%1, строка %2: ожидается «имя = определение»";
inline constexpr char16_t CrsTwiceText[] = u"%1, строка %2: система «%3» уже описана выше";
inline constexpr char16_t CrsUnreadableText[] = u"Таблица систем координат не читается: %1";
inline constexpr char16_t CrsDefinitionText[] = u"%1, строка %2: определение системы «%3» не понято: %4";
inline constexpr char16_t TargetCrsText[] = u"Система координат «%1» для пересчёта не понята: %2";

// The card's contour sketch: its heading (%1 the object's number), the plan's, the coordinate table's
// columns and the lines above a contour's and an inner ring's rows.
inline constexpr char16_t SketchHeadingText[] = u"Схема расположения и координаты: %1";
inline constexpr char16_t PlanSketchHeadingText[] = u"Схема кадастрового квартала %1";
inline constexpr char16_t SketchPointText[] = u"Номер точки";
inline constexpr char16_t SketchXText[] = u"X, м";
inline constexpr char16_t SketchYText[] = u"Y, м";
inline constexpr char16_t SketchAccuracyText[] = u"Погрешность, м";
inline constexpr char16_t SketchContourText[] = u"Контур %1";
inline constexpr char16_t SketchInnerRingText[] = u"Внутренний контур %1";
inline constexpr char16_t SketchLineText[] = u"Линия %1";
inline constexpr char16_t SketchNorthText[] = u"С";
inline constexpr char16_t SketchMetresText[] = u"%1 м";
inline constexpr char16_t SketchTooLargeText[] = u"Схема не построена: в документе больше %1 точек.";

// A person's name where personal data is left out.
inline constexpr char16_t PersonText[] = u"физическое лицо";

} // namespace landex::app::gis
