/*
 * Runs searches that fill the engine's single result list and keeps the query beside its entries,
 * so that EnsureEngineList can repeat it later.
 */
#include "app/ResultList.h"

namespace landex::app {

void RunSearch(IDataBase& engine, SearchKind kind, const std::u16string& text)
{
    if (kind == SearchKind::Number)
        engine.FindbyNumList(text);
    else
        engine.FindByMaskList(text);
}

ListSource Search(IDataBase& engine, SearchKind kind, const std::u16string& text)
{
    RunSearch(engine, kind, text);
    return {kind, text, engine.GetFinedItems()};
}

bool EnsureEngineList(IDataBase& engine, const ListSource& source)
{
    // The whole list is compared, order included, because callers address entries by position. An
    // unchanged list costs no new search.
    if (engine.GetFinedItems() == source.Entries)
        return true;
    RunSearch(engine, source.Kind, source.Text);
    // The base may have changed since, so the repeated search is checked too.
    return engine.GetFinedItems() == source.Entries;
}

TStringDynArray PassedOverFolders(IDataBase& engine)
{
    IPassedOverFoldersPtr folders;
    if (engine.QueryInterface(IID_IPassedOverFolders, reinterpret_cast<void**>(folders.Put())) != platform::S_OK)
        return {};
    return folders->GetPassedOver();
}

} // namespace landex::app
