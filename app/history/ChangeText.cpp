/*
 * Turns one change into a line of Russian or English text. ChangeText picks the wording by the
 * kind of change first and by the field second; helpers then join the values, the unit and any
 * additions in brackets. Labels and record keys come from one constant table, and no state is kept
 * between calls, so the functions can be called in any order.
 */
#include "app/history/ChangeText.h"

#include <cmath>
#include <cstdio>

namespace landex::app::history {

namespace {

struct FieldWords
{
    Field field;
    const char* key;
    const char* russian;
    const char* english;
};

// Looked up by the field member, so the order of rows is free except for the first, which WordsOf
// returns for a field without a row. A new field needs a row here, or it will be labelled as the
// status.
constexpr FieldWords Fields[] = {
    {Field::Status, "status", "Статус", "Status"},
    {Field::Address, "address", "Адрес", "Address"},
    {Field::Area, "area", "Площадь", "Area"},
    {Field::Category, "category", "Категория земель", "Land category"},
    {Field::PermittedUse, "permitted_use", "Разрешённое использование", "Permitted use"},
    {Field::CadastralValue, "cadastral_value", "Кадастровая стоимость", "Cadastral value"},
    {Field::RightType, "right_type", "Вид права", "Right"},
    {Field::Holders, "holders", "Правообладатель", "Holder"},
    {Field::EncumbranceAdded, "encumbrance_added", "Обременение добавлено", "Encumbrance added"},
    {Field::EncumbranceRemoved, "encumbrance_removed", "Обременение снято", "Encumbrance removed"},
    {Field::Boundary, "boundary", "Граница", "Boundary"},
    {Field::CoordinateSystem, "coordinate_system", "Система координат", "Coordinate system"},
};

const FieldWords& WordsOf(Field field)
{
    for (const auto& words : Fields)
        if (words.field == field)
            return words;
    return Fields[0];
}

// The sign is written here and the magnitude passed on, so that a rise shows its plus: 50 gives
// +50. Zero counts as a rise and gives +0.
std::string Signed(double value, int decimals, bool trim, Language language)
{
    return (value >= 0 ? "+" : "-") + NumberText(std::fabs(value), decimals, trim, language);
}

// The unit of an area as the document names it; square metres in English words where the document used ours.
std::string AreaUnit(const std::string& unit, Language language)
{
    // An empty unit is taken as square metres. Only this exact spelling is translated for English;
    // another unit is shown as it stands.
    std::string shown = unit.empty() ? "кв. м" : unit;
    if (language == Language::English && shown == "кв. м")
        return "sq. m";
    return shown;
}

// A number, when present, wins over the text of the same side. Cadastral values keep both
// decimals, so 1200.5 reads 1,200.50 in English, while other numbers drop trailing zeros and read
// 1,200.5.
std::string Value(const Change& change, bool old, Language language)
{
    const auto& number = old ? change.oldNumber : change.newNumber;
    if (!number)
        return old ? change.oldValue : change.newValue;
    if (change.field == Field::CadastralValue)
        return NumberText(*number, 2, false, language);
    return NumberText(*number, 2, true, language);
}

// The leading space is part of the result, so callers append it directly and fields without a unit
// leave no stray space.
std::string Unit(const Change& change, Language language)
{
    if (change.field == Field::Area)
        return " " + AreaUnit(change.unit, language);
    if (change.field == Field::CadastralValue)
        return language == Language::Russian ? " руб." : " RUB";
    return {};
}

// The unit is written once, after the new value. In English, an area going from 1200 to 1250 with
// a delta of 50 reads 1,200 → 1,250 sq. m (+50). The delta and percentage are taken from the
// change, not worked out here, and are left out when absent.
std::string ChangedText(const Change& change, Language language)
{
    std::string text = Value(change, true, language) + " → " + Value(change, false, language) + Unit(change, language);
    if (change.field == Field::Area && change.delta)
        text += " (" + Signed(*change.delta, 2, true, language) + ")";
    if (change.field == Field::CadastralValue && change.percent)
        text += " (" + Signed(*change.percent, 1, true, language) + " %)";
    if (change.field == Field::CadastralValue && !change.valueDate.empty())
        text += (language == Language::Russian ? ", на " : ", as of ") + DateText(change.valueDate, language);
    return text;
}

std::string BoundaryText(const Change& change, Language language)
{
    // A missing measure is shown as 0. The area is rounded to one decimal and the shift to two, so
    // 12.34 and 0.256 read 12.3 and 0.26.
    const auto area = NumberText(change.differenceArea.value_or(0), 1, true, language);
    const auto shift = NumberText(change.largestShift.value_or(0), 2, true, language);
    if (language == Language::Russian)
        return "Граница изменилась: площадь различия " + area + " кв. м, наибольшее смещение точки " + shift + " м";
    return "Boundary changed: area of difference " + area + " sq. m, largest shift of a point " + shift + " m";
}

std::string OnlyOneText(const Change& change, Language language)
{
    const bool old = change.kind == Change::Kind::OnlyOld;
    const auto value = Value(change, old, language);
    std::string text;
    if (language == Language::Russian)
        text = old ? "есть только в прежнем документе" : "есть только в новом документе";
    else
        text = old ? "only in the older document" : "only in the newer document";
    // Without a value the brackets are dropped together with the unit, which would otherwise stand
    // alone.
    if (!value.empty())
        text += " (" + value + Unit(change, language) + ")";
    return text;
}

} // namespace

std::string NumberText(double value, int decimals, bool trim, Language language)
{
    char buffer[64];
    // Formatting the magnitude keeps the minus out of the digits, where it would upset the
    // grouping below. Rounding happens here, before the zeros are trimmed.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    std::string digits = buffer;
    std::string fraction;
    if (const auto point = digits.find('.'); point != std::string::npos) {
        fraction = digits.substr(point + 1);
        digits.resize(point);
    }
    // Only the fraction is trimmed, so the zeros of 1200 stay. If nothing is left of it, the
    // decimal mark goes too.
    if (trim)
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    const std::string group = language == Language::Russian ? " " : ",";
    std::string result;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: for 1250000 a separator goes in before index 1, with
        // six left, and before index 4, with three left, giving 1,250,000.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += group;
        result += digits[i];
    }
    if (!fraction.empty())
        result += (language == Language::Russian ? "," : ".") + fraction;
    // The minus is added only if a nonzero digit survived rounding: -0.004 at two decimals gives
    // 0.00, not -0.00.
    return (value < 0 && result.find_first_not_of("0 ,.") != std::string::npos ? "-" : "") + result;
}

// Only the length and the two dashes are checked. Text of another shape, including an empty one,
// comes back unchanged, so the substr calls always have ten characters to work on.
std::string DateText(const std::string& isoDate, Language language)
{
    if (language == Language::English || isoDate.size() != 10 || isoDate[4] != '-' || isoDate[7] != '-')
        return isoDate;
    return isoDate.substr(8, 2) + "." + isoDate.substr(5, 2) + "." + isoDate.substr(0, 4);
}

std::string KindText(content::DocumentKind kind, Language language)
{
    const bool ru = language == Language::Russian;
    switch (kind) {
    case content::DocumentKind::Extract:
        return ru ? "выписка" : "extract";
    case content::DocumentKind::Plan:
        return ru ? "кадастровый план территории" : "cadastral plan of a territory";
    case content::DocumentKind::Passport:
        return ru ? "кадастровый паспорт" : "cadastral passport";
    case content::DocumentKind::RightsExtract:
        return ru ? "выписка о правах" : "rights extract";
    case content::DocumentKind::Other:
        break;
    }
    // Reached by Other and by a value outside the enumeration.
    return ru ? "документ" : "document";
}

// The key doesn't depend on the language, and the pointer is to a string literal, so callers
// needn't copy or free it.
const char* FieldKey(Field field)
{
    return WordsOf(field).key;
}

const char* KindKey(Change::Kind kind)
{
    switch (kind) {
    case Change::Kind::Changed:
        return "changed";
    case Change::Kind::OnlyOld:
        return "only_old";
    case Change::Kind::OnlyNew:
        return "only_new";
    case Change::Kind::NotCompared:
        return "not_compared";
    }
    return "changed";
}

std::string ChangeText(const Change& change, Language language)
{
    const auto& words = WordsOf(change.field);
    const std::string label = language == Language::Russian ? words.russian : words.english;
    // Both NotCompared cases must come before the OnlyOneText branch, which takes whatever isn't
    // Changed and would report them as found in the newer document only.
    if (change.kind == Change::Kind::NotCompared && change.field == Field::Boundary)
        return language == Language::Russian
                   ? "Границы не сравнивались: эта сборка программы не содержит модуля геометрии (GDAL)"
                   : "Boundaries not compared: this build of the program has no geometry module (GDAL)";
    // For fields other than Boundary, the old and new values are expected to hold the names of the
    // two coordinate systems.
    if (change.kind == Change::Kind::NotCompared) {
        if (language == Language::Russian)
            return "Границы не сравнивались: разные системы координат (" + change.oldValue + " и " + change.newValue +
                   ")";
        return "Boundaries not compared: different coordinate systems (" + change.oldValue + " and " + change.newValue +
               ")";
    }
    if (change.kind != Change::Kind::Changed)
        return label + ": " + OnlyOneText(change, language);
    // Only Changed gets this far. An added encumbrance is described by its new value and a removed
    // one by its old value, with no arrow; a boundary is described by its measures instead of its
    // values.
    switch (change.field) {
    case Field::EncumbranceAdded:
        return label + ": " + change.newValue;
    case Field::EncumbranceRemoved:
        return label + ": " + change.oldValue;
    case Field::Boundary:
        return BoundaryText(change, language);
    default:
        return label + ": " + ChangedText(change, language);
    }
}

} // namespace landex::app::history
