#pragma once
// A list of rows shown from the engine's one result list, which every search replaces: which search
// filled it, so the rows can be put back in step before the engine is asked about them by position.

#include "engine/DataBase.Intf.h"

#include <string>

namespace landex::app {

enum class SearchKind
{
    Number,
    Mask
};

// The search that filled a list and the entries its rows stand for, row i for entry i.
struct ListSource
{
    SearchKind Kind = SearchKind::Number;
    std::u16string Text;
    TStringDynArray Entries;
};

void RunSearch(IDataBase& engine, SearchKind kind, const std::u16string& text);
// Runs the search and keeps what it found as the source of a list.
ListSource Search(IDataBase& engine, SearchKind kind, const std::u16string& text);

// Makes the engine's result list the one the rows were filled from, running the list's own search again
// when another search has replaced it since. False when the base no longer gives those entries.
bool EnsureEngineList(IDataBase& engine, const ListSource& source);

// The folders of the base the last mask search passed over because it could not read them; empty when the
// engine tells none.
TStringDynArray PassedOverFolders(IDataBase& engine);

} // namespace landex::app
