/*
 * Runs searches and repeats a list's own when needed, so that row positions passed to the engine
 * mean the entries the list shows.
 */
#include "frontend/ResultList.h"

void RunSearch(IDataBase& engine, TSearchKind kind, const std::u16string& text)
{
    if (kind == TSearchKind::Number)
        engine.FindbyNumList(text);
    else
        engine.FindByMaskList(text);
}

bool EnsureEngineList(IDataBase& engine, const TListSource& source)
{
    if (engine.GetFinedItems() == source.Entries)
        return true;
    RunSearch(engine, source.Kind, source.Text);
    return engine.GetFinedItems() == source.Entries;
}
