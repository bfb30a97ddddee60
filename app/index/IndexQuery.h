#pragma once
// A user's search words made into what the index is asked: FTS5 query text in which every word is quoted,
// so no word can change the query's syntax, and the cadastral numbers looked up exactly.

#include "app/index/ContentIndex.h"

#include <optional>
#include <string>
#include <vector>

namespace landex::app::index {

// The number a word writes as a cadastral number (digits joined by ':' or ';', a trailing ':' allowed),
// with ':' between its parts; nullopt for any other word.
std::optional<std::string> CadastralNumberWord(const std::u16string& word);

// The FTS5 query of the words that are not looked up as numbers: each one a quoted phrase taken as a
// prefix, limited to the field's columns, all of them required. Empty when no word is left to match.
std::string MatchExpression(Field field, const std::vector<std::u16string>& words);

// The words looked up as numbers (only for the fields any and number).
std::vector<std::string> NumberWords(Field field, const std::vector<std::u16string>& words);

} // namespace landex::app::index
