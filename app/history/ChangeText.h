#pragma once
// A change of an object in plain words, one line, in Russian or English: «Площадь: 1 200 → 1 250 кв. м (+50)».

#include "app/history/Comparison.h"

#include <string>

namespace landex::app::history {

enum class Language
{
    Russian,
    English
};

std::string ChangeText(const Change& change, Language language);

// A document's kind in words: «выписка», «кадастровый план территории», …
std::string KindText(content::DocumentKind kind, Language language);

// The field's name in JSON records: "area", "cadastral_value", …
const char* FieldKey(Field field);
// "changed", "only_old", "only_new", "not_compared".
const char* KindKey(Change::Kind kind);

// A number as the language writes it: groups of three digits, `decimals` digits after the mark (trailing
// zeros dropped when `trim`). Russian: «1 250 000,5»; English: "1,250,000.5".
std::string NumberText(double value, int decimals, bool trim, Language language);
// yyyy-mm-dd as «29.11.2021» in Russian; unchanged in English.
std::string DateText(const std::string& isoDate, Language language);

} // namespace landex::app::history
