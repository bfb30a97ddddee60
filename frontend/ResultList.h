#pragma once
// Keeping a check list's rows in step with the engine's one result list, which every search replaces.

#include "engine/DataBase.Intf.h"

#include <string>

enum class TSearchKind
{
    Number,
    Mask
};

// The search that filled a check list and the entries its rows stand for, row i for entry i.
struct TListSource
{
    TSearchKind Kind = TSearchKind::Number;
    std::u16string Text;
    TStringDynArray Entries;
};

void RunSearch(IDataBase& engine, TSearchKind kind, const std::u16string& text);

// Makes the engine's result list the one the rows were filled from, running the list's own search again
// when another search has replaced it since. False when the base no longer gives those entries.
bool EnsureEngineList(IDataBase& engine, const TListSource& source);
