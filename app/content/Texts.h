#pragma once
// The texts of the content reading and of the registers, which both programs show. The reading's and the
// register's outcomes follow the language a program chose (app/Texts.cpp); the register's own words do not.

namespace landex::app::content {

extern const char16_t* ContentUnreadableText;
extern const char16_t* ContentUnknownKindText;
extern const char16_t* ContentNoObjectText;

// The register's columns, in their order.
inline constexpr const char16_t* RegisterColumnTexts[] = {
    u"Кадастровый номер",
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
    u"Примечание",
};

// The words of the model's kinds of objects and documents.
inline constexpr char16_t ParcelText[] = u"Земельный участок";
inline constexpr char16_t BuildingText[] = u"Здание";
inline constexpr char16_t ConstructionText[] = u"Сооружение";
inline constexpr char16_t UnfinishedText[] = u"Объект незавершённого строительства";
inline constexpr char16_t RoomText[] = u"Помещение";
inline constexpr char16_t SingleUseText[] = u"Единое землепользование";
inline constexpr char16_t PartText[] = u"Часть объекта";
inline constexpr char16_t ZoneText[] = u"Зона или территория";
inline constexpr char16_t BlockText[] = u"Кадастровый квартал";
inline constexpr char16_t BoundaryText[] = u"Граница";
inline constexpr char16_t OtherObjectText[] = u"Иной объект";
inline constexpr char16_t ExtractText[] = u"Выписка об объекте недвижимости";
inline constexpr char16_t PlanText[] = u"Кадастровый план территории";
inline constexpr char16_t PassportText[] = u"Кадастровый паспорт";
inline constexpr char16_t RightsExtractText[] = u"Выписка из ЕГРП";

// A private person's name in a register made without personal data.
inline constexpr char16_t PrivatePersonText[] = u"физическое лицо";
// "Ипотека № 1 от 01.02.2003, с … по …, в пользу …"
inline constexpr char16_t NumberSignText[] = u"№ ";
inline constexpr char16_t DatedText[] = u" от ";
inline constexpr char16_t InFavourOfText[] = u"в пользу ";

// The register's outcome.
extern const char16_t* RegisterNoDocumentText;
extern const char16_t* RegisterCancelledText;
extern const char16_t* RegisterSummaryText;
extern const char16_t* RegisterUnreadableSummaryText;
extern const char16_t* RegisterCutCellsText;
extern const char16_t* RegisterWriteFailedText;

} // namespace landex::app::content
