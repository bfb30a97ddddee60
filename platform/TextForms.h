#pragma once
// A table of the fixed texts a program shows, each row a text's variable with its Russian and its English.
// A variable holds the Russian from the start (constant initialisation: no order of static initialisers
// matters) and is switched once, at a program's start, before any thread reads it.

#include "platform/ErrorCategory.h"

#include <cstddef>

namespace platform {

template <class Text> struct TextForms
{
    Text* text;
    Text russian;
    Text english;
};

// The Russian of a variable of the table; a variable without its row does not compile.
template <class Text, size_t Size> consteval Text RussianOf(const TextForms<Text> (&table)[Size], const Text* text)
{
    for (const auto& row : table)
        if (row.text == text)
            return row.russian;
    throw "a text has no row in its table";
}

template <class Text, size_t Size> void UseLanguage(const TextForms<Text> (&table)[Size], Language language)
{
    for (const auto& row : table)
        *row.text = language == Language::English ? row.english : row.russian;
}

} // namespace platform
